/*
 * Google Test checks of three document forms: the two title pages TFArkuszStr1 and TFArkuszStr1b,
 * and the meeting sheet TFWywiadowka. The tests cover the rows each form saves, its fixed texts,
 * fonts, positions and Tab order, its copying to and from the school template, and how loading
 * merges stored rows with the student data. The fixture points the three static hooks of
 * TDocumentForm (StudentData, TemplateDialog, TemplateReload) at its own StandIn forms and a call
 * counter in SetUp, and clears them in TearDown. Test code writes and reads UTF-8, while the forms
 * hold CP1250, so every text crosses cp1250FromUtf8 or cp1250ToUtf8. The small helpers below read,
 * write, save and type into components by name.
 */
#include "forms/DocumentForm.h"
#include "forms/FormUnits.h"
#include "platform/Cp1250.h"
#include "toolkit/Components.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The value fields of the title pages in creation order, with their samples.
const Pairs kMainFields = {
    {"ZMIENNA_SzkolaNiepublicznaProwadzonaPrzez_DATA_EDIT", "szkoła prowadzona przez"},
    {"ZMIENNA_UprawnieniaNadanePrzez1_DATA_EDIT", "uprawnienia nadane przez 1"},
    {"ZMIENNA_SzkolaNiepPodNr_DATA_EDIT", "12345"},
    {"ZMIENNA_NazwaSzkoly1_DATA_EDIT", "nazwa szkoły 1"},
    {"ZMIENNA_NazwaSzkoly2_DATA_EDIT", "nazwa szkoły 2"},
    {"ZMIENNA_NazwaSzkoly3_DATA_EDIT", "nazwa szkoły 3"},
    {"ZMIENNA_ImieNazwisko_DATA_EDIT", "imię i nazwisko"},
    {"ZMIENNA_UrodzonyA_DATA_EDIT", "y"},
    {"ZMIENNA_UrodzonyDnia_DATA_EDIT", "1 stycznia"},
    {"ZMIENNA_UrodzonyRok_DATA_EDIT", "1980"},
    {"ZMIENNA_UrodzonyMiasto_DATA_EDIT", "katowicach"},
    {"ZMIENNA_PrzyjetyA_DATA_EDIT", "a"},
    {"ZMIENNA_RokSzkolny1_DATA_EDIT", "2010"},
    {"ZMIENNA_RokSzkolny2_DATA_EDIT", "2011"},
    {"ZMIENNA_DoKlasyNaSemestr_DATA_EDIT", "pierwszej"},
    {"ZMIENNA_WpisanyA_DATA_EDIT", "y"},
    {"ZMIENNA_KsiegaUczenNr_DATA_EDIT", "12345"},
    {"ZMIENNA_AdresZamieszkaniaUcznia_DATA_EDIT", "adres zamieszkania"},
    {"ZMIENNA_ImionaNazwiskaRodzicowIAdresy1_DATA_EDIT", "imię, imiona, adresy zamieszkania 1"},
    {"ZMIENNA_ImionaNazwiskaRodzicowIAdresy2_DATA_EDIT", "imię, imiona, adresy zamieszkania 2"},
    {"ZMIENNA_ImionaNazwiskaRodzicowIAdresy3_DATA_EDIT", "imię, imiona, adresy zamieszkania 3"},
    {"ZMIENNA_InformacjaOIndywidualnymProgramie1_DATA_EDIT", "indywidualny program 1"},
    {"ZMIENNA_InformacjaOIndywidualnymProgramie2_DATA_EDIT", "indywidualny program 2"},
    {"ZMIENNA_InformacjaOWydluzeniuEtapu1_DATA_EDIT", "wydłużenie etapu 1"},
    {"ZMIENNA_InformacjaOWydluzeniuEtapu2_DATA_EDIT", "wydłużenie etapu 2"},
    {"ZMIENNA_InformacjaOInnowacjach1_DATA_EDIT", "innowacje 1"},
    {"ZMIENNA_InformacjaOInnowacjach2_DATA_EDIT", "innowacje 2"},
    {"ZMIENNA_DokonanoSprostowaniaSwiadectwa_DATA_EDIT", "sprostowanie"},
    {"ZMIENNA_WydanoSwiadectwoUkonczeniaSzkoly_DATA_EDIT", "wydano świadectwo ukończenia szkoły"},
    {"ZMIENNA_WydanoDuplikatSwiadectwa1_DATA_EDIT", "wydano duplikat 1"},
    {"ZMIENNA_WydanoDuplikatSwiadectwa2_DATA_EDIT", "wydano duplikat 2"},
    {"ZMIENNA_SporzadzonoOdpisArkuszaOcen_DATA_EDIT", "odpis arkusza"},
    {"ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly1_DATA_EDIT", "przyczyna opuszczenia szkoły 1"},
    {"ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly2_DATA_EDIT", "przyczyna opuszczenia szkoły 2"},
    {"ZMIENNA_UprawnieniaNadanePrzez2_DATA_EDIT", "uprawnienia nadane przez 2"},
    {"ZMIENNA_DecyzjaNr_DATA_EDIT", "12345"},
    {"ZMIENNA_DecyzjaZDnia_DATA_EDIT", "decyzja z dnia"},
    {"ZMIENNA_Pesel1_DATA_EDIT", "0"},
    {"ZMIENNA_Pesel2_DATA_EDIT", "1"},
    {"ZMIENNA_Pesel3_DATA_EDIT", "2"},
    {"ZMIENNA_Pesel4_DATA_EDIT", "3"},
    {"ZMIENNA_Pesel5_DATA_EDIT", "4"},
    {"ZMIENNA_Pesel6_DATA_EDIT", "5"},
    {"ZMIENNA_Pesel7_DATA_EDIT", "6"},
    {"ZMIENNA_Pesel8_DATA_EDIT", "7"},
    {"ZMIENNA_Pesel9_DATA_EDIT", "8"},
    {"ZMIENNA_Pesel10_DATA_EDIT", "9"},
    {"ZMIENNA_Pesel11_DATA_EDIT", "0"},
};
// Differs from kMainFields in these ways: DoKlasy takes the place of DoKlasyNaSemestr, two
// InfoOSpelnianiu lines take the place of the innovation lines, and the innovation lines come last
// under the Info prefix. That gives 50 rows against the main page's 48.
const Pairs kBFields = {
    {"ZMIENNA_SzkolaNiepublicznaProwadzonaPrzez_DATA_EDIT", "szkoła prowadzona przez"},
    {"ZMIENNA_UprawnieniaNadanePrzez1_DATA_EDIT", "uprawnienia nadane przez 1"},
    {"ZMIENNA_SzkolaNiepPodNr_DATA_EDIT", "12345"},
    {"ZMIENNA_NazwaSzkoly1_DATA_EDIT", "nazwa szkoły 1"},
    {"ZMIENNA_NazwaSzkoly2_DATA_EDIT", "nazwa szkoły 2"},
    {"ZMIENNA_NazwaSzkoly3_DATA_EDIT", "nazwa szkoły 3"},
    {"ZMIENNA_ImieNazwisko_DATA_EDIT", "imię i nazwisko"},
    {"ZMIENNA_UrodzonyA_DATA_EDIT", "y"},
    {"ZMIENNA_UrodzonyDnia_DATA_EDIT", "1 stycznia"},
    {"ZMIENNA_UrodzonyRok_DATA_EDIT", "1980"},
    {"ZMIENNA_UrodzonyMiasto_DATA_EDIT", "katowicach"},
    {"ZMIENNA_PrzyjetyA_DATA_EDIT", "a"},
    {"ZMIENNA_RokSzkolny1_DATA_EDIT", "2010"},
    {"ZMIENNA_RokSzkolny2_DATA_EDIT", "2011"},
    {"ZMIENNA_DoKlasy_DATA_EDIT", "pierwszej"},
    {"ZMIENNA_WpisanyA_DATA_EDIT", "y"},
    {"ZMIENNA_KsiegaUczenNr_DATA_EDIT", "12345"},
    {"ZMIENNA_AdresZamieszkaniaUcznia_DATA_EDIT", "adres zamieszkania"},
    {"ZMIENNA_ImionaNazwiskaRodzicowIAdresy1_DATA_EDIT", "imię, imiona, adresy zamieszkania 1"},
    {"ZMIENNA_ImionaNazwiskaRodzicowIAdresy2_DATA_EDIT", "imię, imiona, adresy zamieszkania 2"},
    {"ZMIENNA_ImionaNazwiskaRodzicowIAdresy3_DATA_EDIT", "imię, imiona, adresy zamieszkania 3"},
    {"ZMIENNA_InformacjaOIndywidualnymProgramie1_DATA_EDIT", "indywidualny program 1"},
    {"ZMIENNA_InformacjaOIndywidualnymProgramie2_DATA_EDIT", "indywidualny program 2"},
    {"ZMIENNA_InformacjaOWydluzeniuEtapu1_DATA_EDIT", "wydłużenie etapu 1"},
    {"ZMIENNA_InformacjaOWydluzeniuEtapu2_DATA_EDIT", "wydłużenie etapu 2"},
    {"ZMIENNA_InfoOSpelnianiuObowiazkuNaukiPozaSzkola1_DATA_EDIT", "info. o spełnieniu ob. poza szkołą 1"},
    {"ZMIENNA_InfoOSpelnianiuObowiazkuNaukiPozaSzkola2_DATA_EDIT", "info. o spełnieniu ob. poza szkołą 2"},
    {"ZMIENNA_DokonanoSprostowaniaSwiadectwa_DATA_EDIT", "sprostowanie"},
    {"ZMIENNA_WydanoSwiadectwoUkonczeniaSzkoly_DATA_EDIT", "wydano świadectwo ukończenia szkoły"},
    {"ZMIENNA_WydanoDuplikatSwiadectwa1_DATA_EDIT", "wydano duplikat 1"},
    {"ZMIENNA_WydanoDuplikatSwiadectwa2_DATA_EDIT", "wydano duplikat 2"},
    {"ZMIENNA_SporzadzonoOdpisArkuszaOcen_DATA_EDIT", "odpis arkusza"},
    {"ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly1_DATA_EDIT", "przyczyna opuszczenia szkoły 1"},
    {"ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly2_DATA_EDIT", "przyczyna opuszczenia szkoły 2"},
    {"ZMIENNA_UprawnieniaNadanePrzez2_DATA_EDIT", "uprawnienia nadane przez 2"},
    {"ZMIENNA_DecyzjaNr_DATA_EDIT", "12345"},
    {"ZMIENNA_DecyzjaZDnia_DATA_EDIT", "decyzja z dnia"},
    {"ZMIENNA_Pesel1_DATA_EDIT", "0"},
    {"ZMIENNA_Pesel2_DATA_EDIT", "1"},
    {"ZMIENNA_Pesel3_DATA_EDIT", "2"},
    {"ZMIENNA_Pesel4_DATA_EDIT", "3"},
    {"ZMIENNA_Pesel5_DATA_EDIT", "4"},
    {"ZMIENNA_Pesel6_DATA_EDIT", "5"},
    {"ZMIENNA_Pesel7_DATA_EDIT", "6"},
    {"ZMIENNA_Pesel8_DATA_EDIT", "7"},
    {"ZMIENNA_Pesel9_DATA_EDIT", "8"},
    {"ZMIENNA_Pesel10_DATA_EDIT", "9"},
    {"ZMIENNA_Pesel11_DATA_EDIT", "0"},
    {"ZMIENNA_InfoOInnowacjach1_DATA_EDIT", "innowacje 1"},
    {"ZMIENNA_InfoOInnowacjach2_DATA_EDIT", "innowacje 2"},
};
// Their fixed texts in creation order (names and captions).
const Pairs kMainLabels = {
    {"STALY_DataPodpisDyrSzkoly1_DATA_LABEL", "(data i podpis dyrektora szkoły)"},
    {"STALY_DataPrzyczynaOpuszczeniaSzkoly_DATA_LABEL", "Data i przyczyna opuszczenia szkoły"},
    {"STALY_DataPodpisDyrSzkoly_DATA_LABEL", "(data i podpis dyrektora szkoły)"},
    {"STALY_SporzadzonoOdpisArkuszaOcen_DATA_LABEL", "Sporządzono odpis arkusza ocen"},
    {"STALY_DataTozsamoscOsobyOdbierajacejDuplikat_DATA_LABEL", "(data, tożsamość osoby odbierającej duplikat i oznaczenie dokumentu tożsamości oraz podpis dyrektora szkoły)"},
    {"STALY_WydanoDuplikatSwiadectwa_DATA_LABEL", "Wydano duplikat świadectwa"},
    {"STALY_DataIPodpisWychowawcyKlasy_DATA_LABEL", "(data i podpis wychowawcy klasy / opiekuna klasy)"},
    {"STALY_WydanoSwiadectwoUkonczeniaSzkoly_DATA_LABEL", "Wydano świadectwo ukończenia szkoły"},
    {"STALY_DataIPodpisDyrSzkoly_DATA_LABEL", "(data i podpis dyrektora szkoły)"},
    {"STALY_DokonanoSprostowaniaSwiadectwa_DATA_LABEL", "Dokonano sprostowania świadectwa szkolnego promocyjnego / indeksu"},
    {"STALY_InformacjaOInnowacjach_DATA_LABEL", "Informacja o innowacjach lub eksperymentach"},
    {"STALY_InformacjaOWydluzeniuEtapu_DATA_LABEL", "Informacja o wydłużeniu etapu edukacyjnego"},
    {"STALY_InformacjaOIndywidualnymProgramie_DATA_LABEL", "Informacja o indywidualnym programie lub toku nauki"},
    {"STALY_PieczecPodpisDyrektora_DATA_LABEL", "(pieczęć i podpis dyrektora szkoły)"},
    {"STALY_SkalaOcen1_DATA_LABEL", "Skala ocen:"},
    {"STALY_SkalaOcen2_DATA_LABEL", "1) zachowanie: wzorowe, bardzo dobre, dobre, poprawne,"},
    {"STALY_SkalaOcen4_DATA_LABEL", "2) zajęcia edukacyjne, religia/etyka: celujący, bardzo dobry,"},
    {"STALY_ImionaNazwiskaRodzicowIAdresy_DATA_LABEL", "Imiona i nazwiska rodziców i adresy ich zamieszkania"},
    {"STALY_AdresZamieszkaniaUcznia_DATA_LABEL", "Adres zamieszkania ucznia / słuchacza"},
    {"STALY_DoKsiegiUczniow_DATA_LABEL", "do księgi uczniów / słuchaczy pod numerem"},
    {"STALY_WpisanyA_DATA_LABEL", "Wpisan"},
    {"STALY_DoKlasyNaSemestr_DATA_LABEL", "do klasy / na semestr"},
    {"STALY_numerPESEL_DATA_LABEL", "numer PESEL"},
    {"STALY_Przyjety_DATA_LABEL", "Przyjęt"},
    {"STALY_WRokuSzkolnym_DATA_LABEL", "w roku szkolnym"},
    {"STALY_RokSzkolnySlash_DATA_LABEL", "/"},
    {"STALY_Urodzony_DATA_LABEL", "Urodzon"},
    {"STALY_UrDnia_DATA_LABEL", "dnia"},
    {"STALY_UrRok_DATA_LABEL", "r."},
    {"STALY_UrW_DATA_LABEL", "w"},
    {"STALY_ImieNazwisko_DATA_LABEL", "imię (imiona) i nazwisko"},
    {"STALY_NazwaSzkoly_DATA_LABEL", "(nazwa szkoły)"},
    {"STALY_WypelniaSzkolaNiepubliczna_DATA_LABEL", "(wypełnia szkoła niepubliczna)"},
    {"STALY_SzkolaNiepWpisanaPodNr_DATA_LABEL", "pod nr"},
    {"STALY_SzkolaJestWpisanaDoEwidencji_DATA_LABEL", "Szkoła jest wpisana do ewidencji szkół niepublicznych prowadzonej przez"},
    {"STALY_ArkuszOcen_DATA_LABEL", "ARKUSZ OCEN"},
    {"STALY_UczniaSluchacza_DATA_LABEL", "UCZNIA / SŁUCHACZA"},
    {"STALY_PieczecPodlSzkoly_DATA_LABEL", "(pieczęć podłużna szkoły)"},
    {"STALY_TarvekOgolno1_DATA_LABEL", "TARVEK OGÓLNOKSZTAŁCĄCEGO"},
    {"STALY_IUzupelniajacego_DATA_LABEL", "I UZUPEŁNIAJĄCEGO"},
    {"STALY_TarvekOgolno2_DATA_LABEL", "TARVEK OGÓLNOKSZTAŁCĄCEGO"},
    {"STALY_SzkolaPosiadaUprawnieniaSzkolyPub_DATA_LABEL", ". Szkoła posiada uprawnienia szkoły publicznej"},
    {"STALY_NadanePrzez_DATA_LABEL", "nadane przez"},
    {"STALY_DecyzjaNr_DATA_LABEL", "decyzją nr"},
    {"STALY_DecyzjaZDnia_DATA_LABEL", "z dnia"},
    {"STALY_MENiS_DATA_LABEL", "MEN-I/42/2"},
    {"STALY_Strona1_DATA_LABEL", "str. 1"},
    {"STALY_SkalaOcen3_DATA_LABEL", "nieodpowiednie, naganne;"},
    {"STALY_SkalaOcen5_DATA_LABEL", "dobry, dostateczny, dopuszczający, niedostateczny."},
};
// Shorter captions than the main page (no "/ słuchacza"), two title labels ArkuszOcenTytul1/2 in
// place of the main page's five, its own MENiS code, and the innovation caption created last.
const Pairs kBLabels = {
    {"STALY_DataPodpisDyrSzkoly1_DATA_LABEL", "(data i podpis dyrektora szkoły)"},
    {"STALY_DataPrzyczynaOpuszczeniaSzkoly_DATA_LABEL", "Data i przyczyna opuszczenia szkoły"},
    {"STALY_DataPodpisDyrSzkoly_DATA_LABEL", "(data i podpis dyrektora szkoły)"},
    {"STALY_SporzadzonoOdpisArkuszaOcen_DATA_LABEL", "Sporządzono odpis arkusza ocen"},
    {"STALY_DataTozsamoscOsobyOdbierajacejDuplikat_DATA_LABEL", "(data, tożsamość osoby odbierającej duplikat i oznaczenie dokumentu tożsamości oraz podpis dyrektora szkoły)"},
    {"STALY_WydanoDuplikatSwiadectwa_DATA_LABEL", "Wydano duplikat świadectwa"},
    {"STALY_DataIPodpisWychowawcyKlasy_DATA_LABEL", "(data i podpis wychowawcy klasy)"},
    {"STALY_WydanoSwiadectwoUkonczeniaSzkoly_DATA_LABEL", "Wydano świadectwo ukończenia szkoły"},
    {"STALY_DataIPodpisDyrSzkoly_DATA_LABEL", "(data i podpis dyrektora szkoły)"},
    {"STALY_DokonanoSprostowaniaSwiadectwa_DATA_LABEL", "Dokonano sprostowania świadectwa szkolnego promocyjnego"},
    {"STALY_InfoOSpelnianiuObowiazkuNaukiPozaSzkola_DATA_LABEL", "Informacja o spełnianiu obowiązku nauki poza szkołą"},
    {"STALY_InformacjaOWydluzeniuEtapu_DATA_LABEL", "Informacja o przedłużeniu okresu nauki"},
    {"STALY_InformacjaOIndywidualnymProgramie_DATA_LABEL", "Informacja o indywidualnym programie lub toku nauki"},
    {"STALY_PieczecPodpisDyrektora_DATA_LABEL", "(pieczęć i podpis dyrektora szkoły)"},
    {"STALY_SkalaOcen1_DATA_LABEL", "Skala ocen:"},
    {"STALY_SkalaOcen2_DATA_LABEL", "1) zachowanie: wzorowe, bardzo dobre, dobre, poprawne,"},
    {"STALY_SkalaOcen4_DATA_LABEL", "2) zajęcia edukacyjne, religia/etyka: celujący, bardzo dobry,"},
    {"STALY_ImionaNazwiskaRodzicowIAdresy_DATA_LABEL", "Imiona i nazwiska rodziców i adresy ich zamieszkania"},
    {"STALY_AdresZamieszkaniaUcznia_DATA_LABEL", "Adres zamieszkania ucznia"},
    {"STALY_DoKsiegiUczniow_DATA_LABEL", "do księgi uczniów pod numerem"},
    {"STALY_WpisanyA_DATA_LABEL", "Wpisan"},
    {"STALY_DoKlasy_DATA_LABEL", "do klasy"},
    {"STALY_numerPESEL_DATA_LABEL", "numer PESEL"},
    {"STALY_Przyjety_DATA_LABEL", "Przyjęt"},
    {"STALY_WRokuSzkolnym_DATA_LABEL", "w roku szkolnym"},
    {"STALY_RokSzkolnySlash_DATA_LABEL", "/"},
    {"STALY_Urodzony_DATA_LABEL", "Urodzon"},
    {"STALY_UrDnia_DATA_LABEL", "dnia"},
    {"STALY_UrRok_DATA_LABEL", "r."},
    {"STALY_UrW_DATA_LABEL", "w"},
    {"STALY_ImieNazwisko_DATA_LABEL", "imię (imiona) i nazwisko"},
    {"STALY_NazwaSzkoly_DATA_LABEL", "(nazwa szkoły)"},
    {"STALY_WypelniaSzkolaNiepubliczna_DATA_LABEL", "(wypełnia szkoła niepubliczna)"},
    {"STALY_SzkolaNiepWpisanaPodNr_DATA_LABEL", "pod nr"},
    {"STALY_SzkolaJestWpisanaDoEwidencji_DATA_LABEL", "Szkoła jest wpisana do ewidencji szkół niepublicznych prowadzonej przez"},
    {"STALY_ArkuszOcenTytul1_DATA_LABEL", "ARKUSZ OCEN UCZNIA"},
    {"STALY_PieczecPodlSzkoly_DATA_LABEL", "(pieczęć podłużna szkoły)"},
    {"STALY_ArkuszOcenTytul2_DATA_LABEL", "TARVEK OGÓLNOKSZTAŁCĄCEGO"},
    {"STALY_SzkolaPosiadaUprawnieniaSzkolyPub_DATA_LABEL", ". Szkoła posiada uprawnienia szkoły publicznej"},
    {"STALY_NadanePrzez_DATA_LABEL", "nadane przez"},
    {"STALY_DecyzjaNr_DATA_LABEL", "decyzją nr"},
    {"STALY_DecyzjaZDnia_DATA_LABEL", "z dnia"},
    {"STALY_MENiS_DATA_LABEL", "MEN-I/42b/2"},
    {"STALY_Strona1_DATA_LABEL", "str. 1"},
    {"STALY_SkalaOcen3_DATA_LABEL", "nieodpowiednie, naganne;"},
    {"STALY_SkalaOcen5_DATA_LABEL", "dobry, dostateczny, dopuszczający, niedostateczny."},
    {"STALY_InfoOInnowacjach_DATA_LABEL", "Informacja o innowacjach lub eksperymentach"},
};
// The meeting sheet: value fields in creation order with their typing limits.
const std::vector<std::pair<std::string, int>> kSheetFields = {
    {"ZMIENNA_ImieNazwisko_DATA_EDIT", 50},
    {"ZMIENNA_Klasa_DATA_EDIT", 12},
    {"ZMIENNA_RokSzkolny1_DATA_EDIT", 4},
    {"ZMIENNA_RokSzkolny2_DATA_EDIT", 4},
    {"ZMIENNA_JezykOpis1_DATA_EDIT", 32},
    {"ZMIENNA_Dodatkowy1_DATA_EDIT", 38},
    {"ZMIENNA_JPolskiOcn_DATA_EDIT", 42},
    {"ZMIENNA_HistoriaOcn_DATA_EDIT", 42},
    {"ZMIENNA_WosOcn_DATA_EDIT", 42},
    {"ZMIENNA_JezykOcn1_DATA_EDIT", 42},
    {"ZMIENNA_MatematykaOcn_DATA_EDIT", 42},
    {"ZMIENNA_FizykaOcn_DATA_EDIT", 42},
    {"ZMIENNA_ChemiaOcn_DATA_EDIT", 42},
    {"ZMIENNA_BiologiaOcn_DATA_EDIT", 42},
    {"ZMIENNA_GeografiaOcn_DATA_EDIT", 42},
    {"ZMIENNA_PodstPrzedOcn_DATA_EDIT", 42},
    {"ZMIENNA_InformatykaOcn_DATA_EDIT", 42},
    {"ZMIENNA_WfOcn_DATA_EDIT", 42},
    {"ZMIENNA_EduDlaBezpOcn_DATA_EDIT", 42},
    {"ZMIENNA_DodatkowyOcn1_DATA_EDIT", 42},
    {"ZMIENNA_Dodatkowy2_DATA_EDIT", 38},
    {"ZMIENNA_Semestr_DATA_COMBOBOX", 20},
    {"ZMIENNA_JezykOpis2_DATA_EDIT", 32},
    {"ZMIENNA_JezykOcn2_DATA_EDIT", 42},
    {"ZMIENNA_WokOcn_DATA_EDIT", 42},
    {"ZMIENNA_DodatkowyOcn2_DATA_EDIT", 42},
    {"ZMIENNA_Dodatkowy3_DATA_EDIT", 38},
    {"ZMIENNA_DodatkowyOcn3_DATA_EDIT", 42},
    {"ZMIENNA_Dodatkowy4_DATA_EDIT", 38},
    {"ZMIENNA_DodatkowyOcn4_DATA_EDIT", 42},
    {"ZMIENNA_Dodatkowy5_DATA_EDIT", 38},
    {"ZMIENNA_DodatkowyOcn5_DATA_EDIT", 42},
    {"ZMIENNA_ZachowanieOcn_DATA_EDIT", 42},
    {"ZMIENNA_ReligiaOcn_DATA_EDIT", 42},
    {"ZMIENNA_GodzOpuszczoneOgolem_DATA_EDIT", 42},
    {"ZMIENNA_GodzOpuszczoneNieusp_DATA_EDIT", 42},
    {"ZMIENNA_Spoznien_DATA_EDIT", 42},
};
// Its fixed texts, row by row.
const Pairs kSheetLabels = {
    {"STALY_ImieNazwisko_DATA_LABEL", "Imię i nazwisko:"},
    {"STALY_Klasa_DATA_LABEL", "klasa:"},
    {"STALY_RokSzkolny_DATA_LABEL", "rok szkolny"},
    {"STALY_RokSzkolnySlash_DATA_LABEL", "/"},
    {"STALY_Semestr_DATA_LABEL", "semestr"},
    {"STALY_Zachowanie_DATA_LABEL", "zachowanie"},
    {"STALY_Religia_DATA_LABEL", "religia / etyka"},
    {"STALY_JPolski_DATA_LABEL", "język polski"},
    {"STALY_Jezyk1_DATA_LABEL", "język"},
    {"STALY_Jezyk2_DATA_LABEL", "język"},
    {"STALY_Wok_DATA_LABEL", "wiedza o kulturze"},
    {"STALY_Historia_DATA_LABEL", "historia"},
    {"STALY_Wos_DATA_LABEL", "wiedza o społeczeństwie"},
    {"STALY_PodstPrzed_DATA_LABEL", "podstawy przedsiębiorczości"},
    {"STALY_Geografia_DATA_LABEL", "geografia"},
    {"STALY_Biologia_DATA_LABEL", "biologia"},
    {"STALY_Chemia_DATA_LABEL", "chemia"},
    {"STALY_Fizyka_DATA_LABEL", "fizyka"},
    {"STALY_Matematyka_DATA_LABEL", "matematyka"},
    {"STALY_Informatyka_DATA_LABEL", "informatyka"},
    {"STALY_Wf_DATA_LABEL", "wychowanie fizyczne"},
    {"STALY_EduDlaBezp_DATA_LABEL", "edukacja dla bezpieczeństwa"},
    {"STALY_GodzOpuszczone_DATA_LABEL", "godziny opuszczone:"},
    {"STALY_GodzOpuszczOgolem_DATA_LABEL", "- ogółem"},
    {"STALY_GodzOpuszczNieusp_DATA_LABEL", "- w tym nieusprawiedliwione"},
    {"STALY_Spoznien_DATA_LABEL", "liczba spóźnień"},
};

// The fields the forms read of the student-data dialog and of the
// school-template dialog, as named edits of stand-in windows.
const TDocumentIdentity kStandIn {"TFStandIn", "FStandIn", "StandInUnit", "STAND IN", dkKlasaI, "", false, "CancelButton"};

// A window of named components that plays the part of a dialog the forms read through the hooks.
// Edits become QLineEdit and combos become QComboBox, both created with Make under the given names
// so findComponent can reach them.
struct StandIn {
  // Member initializers run before the constructor body, so the form exists when the body adds
  // components to it.
  TDocumentForm form {kStandIn, nullptr};
  // The combos are made editable, so the text they hold is not limited to a list of items; the
  // year cases rely on that, such as "2001r." or "ok. 2001".
  explicit StandIn(const std::vector<std::string>& edits, const std::vector<std::string>& combos = {}) {
    for (const std::string& name : edits) form.Make<QLineEdit>(QString::fromStdString(name), &form);
    for (const std::string& name : combos) form.Make<QComboBox>(QString::fromStdString(name), &form)->setEditable(true);
  }
  // Converts the UTF-8 argument to CP1250 before handing it to bFunSetText, because the forms keep
  // CP1250 text.
  void set(const std::string& name, const std::string& utf8) { bFunSetText(form.findComponent(name), cp1250FromUtf8(utf8)); }
  // Reverse of set: reads the component's CP1250 text and returns it as UTF-8, so tests compare
  // against UTF-8 literals.
  std::string get(const std::string& name) const { return cp1250ToUtf8(strFunGetText(form.findComponent(name))); }
};

// The nine template edits of the school's names and of the non-public school entry.
// AFreshTitlePageHoldsNothingForTheTemplate expects each one to be written empty.
const std::vector<std::string> kSchoolBlock = {
    "ZMIENNA_NazwaSzkoly1_DATA_EDIT",        "ZMIENNA_NazwaSzkoly2_DATA_EDIT",        "ZMIENNA_NazwaSzkoly3_DATA_EDIT",
    "ZMIENNA_SzkolaNiepubliczna1_DATA_EDIT", "ZMIENNA_SzkolaNiepubliczna2_DATA_EDIT", "ZMIENNA_SzkolaNiepubliczna3_DATA_EDIT",
    "ZMIENNA_SzkolaNiepubliczna4_DATA_EDIT", "ZMIENNA_SzkolaNiepubliczna5_DATA_EDIT", "ZMIENNA_SzkolaNiepubliczna6_DATA_EDIT"};
// Template field -> title-page field.
const Pairs kTitleTemplate = {
    {"ZMIENNA_NazwaSzkoly1_DATA_EDIT", "ZMIENNA_NazwaSzkoly1_DATA_EDIT"},
    {"ZMIENNA_NazwaSzkoly2_DATA_EDIT", "ZMIENNA_NazwaSzkoly2_DATA_EDIT"},
    {"ZMIENNA_NazwaSzkoly3_DATA_EDIT", "ZMIENNA_NazwaSzkoly3_DATA_EDIT"},
    {"ZMIENNA_SzkolaNiepubliczna1_DATA_EDIT", "ZMIENNA_SzkolaNiepublicznaProwadzonaPrzez_DATA_EDIT"},
    {"ZMIENNA_SzkolaNiepubliczna2_DATA_EDIT", "ZMIENNA_SzkolaNiepPodNr_DATA_EDIT"},
    {"ZMIENNA_SzkolaNiepubliczna3_DATA_EDIT", "ZMIENNA_UprawnieniaNadanePrzez1_DATA_EDIT"},
    {"ZMIENNA_SzkolaNiepubliczna4_DATA_EDIT", "ZMIENNA_UprawnieniaNadanePrzez2_DATA_EDIT"},
    {"ZMIENNA_SzkolaNiepubliczna5_DATA_EDIT", "ZMIENNA_DecyzjaNr_DATA_EDIT"},
    {"ZMIENNA_SzkolaNiepubliczna6_DATA_EDIT", "ZMIENNA_DecyzjaZDnia_DATA_EDIT"},
};
// Template field -> meeting-sheet field.
const Pairs kSheetTemplate = {
    {"ZMIENNA_Klasa_DATA_EDIT", "ZMIENNA_Klasa_DATA_EDIT"},
    {"ZMIENNA_RokSzkolny1_DATA_EDIT", "ZMIENNA_RokSzkolny1_DATA_EDIT"},
    {"ZMIENNA_RokSzkolny2_DATA_EDIT", "ZMIENNA_RokSzkolny2_DATA_EDIT"},
    {"ZMIENNA_JObcy1_DATA_EDIT", "ZMIENNA_JezykOpis1_DATA_EDIT"},
    {"ZMIENNA_JObcy2_DATA_EDIT", "ZMIENNA_JezykOpis2_DATA_EDIT"},
    {"ZMIENNA_ObowiazkoweEdu1_DATA_EDIT", "ZMIENNA_Dodatkowy1_DATA_EDIT"},
    {"ZMIENNA_ObowiazkoweEdu2_DATA_EDIT", "ZMIENNA_Dodatkowy2_DATA_EDIT"},
    {"ZMIENNA_ObowiazkoweEdu3_DATA_EDIT", "ZMIENNA_Dodatkowy3_DATA_EDIT"},
};

// Lists the edits of the template window: the nine school-block names, then the eight dialog-side
// names of kSheetTemplate, then ObowiazkoweEdu4, which no map copies, so tests can check that it
// is left alone. That makes 18 names, none repeated, so findComponent sees each name once.
std::vector<std::string> templateEdits() {
  std::vector<std::string> edits = kSchoolBlock;
  for (const auto& [dialog, field] : kSheetTemplate) edits.push_back(dialog);
  edits.push_back("ZMIENNA_ObowiazkoweEdu4_DATA_EDIT");
  return edits;
}

// A fresh fixture is built for each TEST_F, so reloads starts at 0 and the forms start empty in
// every test.
class RecordSheetForms : public ::testing::Test {
 protected:
  // The names the forms read from the student-data dialog. NrDziennika is created, but no test
  // sets it.
  StandIn student {{"Imie_DATA_EDIT", "Nazwisko_DATA_EDIT", "UrodzonyDnia_DATA_EDIT", "NrDziennika_DATA_EDIT", "NrPesel_DATA_EDIT"},
                   {"UrodzonyRok_DATA_COMBOBOX", "UrodzonyMiasto_DATA_COMBOBOX", "Plec_DATA_COMBOBOX"}};
  // Holds the school block, the meeting-sheet fields and ObowiazkoweEdu4, so one window serves
  // both the title pages and the sheet.
  StandIn schoolTemplate {templateEdits()};
  // Counts the TemplateReload calls the forms make; emptiedFirst keeps the bool each call passed,
  // in call order.
  int reloads = 0;
  std::vector<bool> emptiedFirst;  // of each read of the template
  // The forms are members declared after student and schoolTemplate, so they are built after them
  // and destroyed before them, while the hooks still point at the StandIn windows.
  TFArkuszStr1 main;
  TFArkuszStr1b b;
  TFWywiadowka sheet;

  // Runs after all members are built, so the three forms' constructors run with the hooks not yet
  // set. Each lambda captures this and returns the matching StandIn form as a registry.
  void SetUp() override {
    TDocumentForm::StudentData = [this] { return static_cast<const TComponentRegistry*>(&student.form); };
    TDocumentForm::TemplateDialog = [this] { return static_cast<const TComponentRegistry*>(&schoolTemplate.form); };
    // Leaves the template window unchanged and returns true, so the form then reads whatever the
    // test put into schoolTemplate. Only the count and the flag are recorded.
    TDocumentForm::TemplateReload = [this](bool emptyFirst) {
      ++reloads;
      emptiedFirst.push_back(emptyFirst);
      return true;
    };
  }
  // The hooks are static and would otherwise keep lambdas that capture a destroyed fixture, so
  // they are reset before the next test builds its own.
  void TearDown() override {
    TDocumentForm::StudentData = nullptr;
    TDocumentForm::TemplateDialog = nullptr;
    TDocumentForm::TemplateReload = nullptr;
  }
  // Fills all seven fields the forms read, with a fixed birth day, year and town. The expectations
  // "3 maja", "2001" (the "r." removed) and "Gdańsk" come from here.
  void setStudent(const std::string& first, const std::string& last, const std::string& sex, const std::string& pesel) {
    student.set("Imie_DATA_EDIT", first);
    student.set("Nazwisko_DATA_EDIT", last);
    student.set("Plec_DATA_COMBOBOX", sex);
    student.set("NrPesel_DATA_EDIT", pesel);
    student.set("UrodzonyDnia_DATA_EDIT", "3 maja");
    student.set("UrodzonyRok_DATA_COMBOBOX", "2001 r.");
    student.set("UrodzonyMiasto_DATA_COMBOBOX", "Gdańsk");
  }
};

// Uses the non-fatal EXPECT_NE, so a missing component records a failure and yields "", and the
// calling test goes on checking the other fields.
std::string text(const TDocumentForm& form, const std::string& name) {
  QObject* c = form.findComponent(name);
  EXPECT_NE(c, nullptr) << name;
  return c ? cp1250ToUtf8(strFunGetText(c)) : std::string();
}

// ASSERT_NE inside this void helper returns only from the helper; the test goes on after recording
// the failure.
void setText(const TDocumentForm& form, const std::string& name, const std::string& utf8) {
  QObject* c = form.findComponent(name);
  ASSERT_NE(c, nullptr) << name;
  bFunSetText(c, cp1250FromUtf8(utf8));
}

// Collects the rows the form produces for saving, in the order vFunFormDataToList appends them.
std::vector<TDataRecord> rowsOf(TDocumentForm& form) {
  std::vector<TDataRecord> rows;
  form.vFunFormDataToList(rows);
  return rows;
}

// Builds one stored row. The tag goes into id, so tests can feed rows of another form's tag and
// check that they are skipped.
TDataRecord row(const std::string& tag, const std::string& name, const std::string& utf8) {
  TDataRecord r;
  r.id = tag;
  r.comp_name = name;
  r.value = cp1250FromUtf8(utf8);
  return r;
}

// Name -> value (UTF-8) of the rows of one tag.
std::map<std::string, std::string> valuesOf(const std::vector<TDataRecord>& rows) {
  // std::map sorts by name and a later row with the same name overwrites an earlier one; tests
  // that need creation order use rowsOf directly.
  std::map<std::string, std::string> values;
  for (const TDataRecord& r : rows) values[r.comp_name.str()] = cp1250ToUtf8(r.value.str());
  return values;
}

// The fixed texts of a form in creation order, with the captions it shows.
Pairs labelsOf(const TDocumentForm& form) {
  Pairs labels;
  // Walks the form's spec in creation order and keeps only entries of kind Label. A Label entry
  // with no matching QLabel yields "(none)", so the list comparison fails with the name shown.
  for (int i = 0; i < form.Spec->componentCount; ++i) {
    const TComponentSpec& c = form.Spec->components[i];
    if (c.kind != TSpecKind::Label) continue;
    const auto* label = form.findComponentAs<QLabel>(c.name);
    labels.emplace_back(c.name, label ? label->text().toStdString() : std::string("(none)"));
  }
  return labels;
}

// Types count letters into a field as the user would.
std::size_t typed(QLineEdit* edit, int count) {
  // Clears first, so the returned length counts only the letters typed here. Each key press goes
  // through sendEvent, so it is handled before the next, and the edit's maxLength cuts the count:
  // 80 presses into Klasa (limit 12) leave 12 letters.
  edit->clear();
  for (int i = 0; i < count; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(edit, &press);
  }
  return static_cast<std::size_t>(edit->text().size());
}

// Builds the name of PESEL box k, 1 to 11: peselBox(3) is "ZMIENNA_Pesel3_DATA_EDIT".
std::string peselBox(int k) { return "ZMIENNA_Pesel" + std::to_string(k) + "_DATA_EDIT"; }

}  // namespace

// Both title pages must save one row per value field, in the order of kMainFields or kBFields,
// each row tagged with the page's Identity.tag.
TEST_F(RecordSheetForms, TheTitlePagesSaveTheirFieldsInCreationOrderWithTheirTags) {
  const std::pair<TDocumentForm*, const Pairs*> pages[] = {{&main, &kMainFields}, {&b, &kBFields}};
  for (const auto& [page, fields] : pages) {
    const std::vector<TDataRecord> rows = rowsOf(*page);
    // ASSERT, so a wrong count stops the page before the loop indexes fields past its end.
    ASSERT_EQ(rows.size(), fields->size()) << page->Identity.className;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].id.str(), page->Identity.tag);
      EXPECT_EQ(rows[i].comp_name.str(), (*fields)[i].first) << "row " << i + 1;
      // Single-line edits without a typing limit.
      auto* edit = page->findComponentAs<QLineEdit>((*fields)[i].first);
      ASSERT_NE(edit, nullptr) << (*fields)[i].first;
      // Typing is checked only on enabled edits; 120 letters must all stay, so no limit below 120
      // is set. The disabled personal fields are skipped.
      if (edit->isEnabled()) {
        EXPECT_EQ(typed(edit, 120), 120u) << (*fields)[i].first;
      }
    }
  }
  // Pins the counts separately from the tables: 48 rows for the main page and 50 for the b page.
  EXPECT_EQ(rowsOf(main).size(), 48u);
  EXPECT_EQ(rowsOf(b).size(), 50u);
  EXPECT_STREQ(main.Identity.tag, "ARKUSZ OCEN STR 1 TARVEK");
  EXPECT_STREQ(b.Identity.tag, "ARKUSZ OCEN STR 1b TARVEK");
}

// Caption text and order must equal the tables exactly; a label added, dropped or moved changes
// the comparison.
TEST_F(RecordSheetForms, TheTitlePagesShowTheirFixedTextsAndRowsOfDots) {
  EXPECT_EQ(labelsOf(main), kMainLabels);
  EXPECT_EQ(labelsOf(b), kBLabels);
  for (TDocumentForm* page : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b)}) {
    // Label16 and Label42 are expected on both pages, although neither appears in the label tables
    // that labelsOf must match.
    EXPECT_NE(page->findComponent("Label16"), nullptr);
    EXPECT_NE(page->findComponent("Label42"), nullptr);
    const auto* italic = page->findComponentAs<QLabel>("STALY_WypelniaSzkolaNiepubliczna_DATA_LABEL");
    ASSERT_NE(italic, nullptr);
    EXPECT_TRUE(italic->font().italic());
    EXPECT_FALSE(page->findComponentAs<QLabel>("STALY_NadanePrzez_DATA_LABEL")->font().italic());
    // NadanePrzez has no entry in the size table of the next test, so it shows the default 11 px
    // used there.
    EXPECT_EQ(page->findComponentAs<QLabel>("STALY_NadanePrzez_DATA_LABEL")->font().pixelSize(), 11);
  }
}

// The map holds only the exceptions; any label not listed must be 11 px.
TEST_F(RecordSheetForms, TheTitlePagesFixedTextsHaveTheBlanksSizes) {
  // Font heights in pixels other than the labels' 11; the titles are bold.
  const std::map<std::string, int> sizes = {
      {"STALY_DataPodpisDyrSzkoly1_DATA_LABEL", 9},
      {"STALY_DataPodpisDyrSzkoly_DATA_LABEL", 9},
      {"STALY_DataTozsamoscOsobyOdbierajacejDuplikat_DATA_LABEL", 9},
      {"STALY_DataIPodpisWychowawcyKlasy_DATA_LABEL", 9},
      {"STALY_DataIPodpisDyrSzkoly_DATA_LABEL", 9},
      {"STALY_PieczecPodpisDyrektora_DATA_LABEL", 9},
      {"STALY_SkalaOcen1_DATA_LABEL", 9},
      {"STALY_SkalaOcen2_DATA_LABEL", 9},
      {"STALY_SkalaOcen3_DATA_LABEL", 9},
      {"STALY_SkalaOcen4_DATA_LABEL", 9},
      {"STALY_SkalaOcen5_DATA_LABEL", 9},
      {"STALY_ImieNazwisko_DATA_LABEL", 9},
      {"STALY_NazwaSzkoly_DATA_LABEL", 9},
      {"STALY_WypelniaSzkolaNiepubliczna_DATA_LABEL", 9},
      {"STALY_PieczecPodlSzkoly_DATA_LABEL", 9},
      {"STALY_MENiS_DATA_LABEL", 13},
      {"STALY_Strona1_DATA_LABEL", 13},
      {"STALY_ArkuszOcen_DATA_LABEL", 16},
      {"STALY_UczniaSluchacza_DATA_LABEL", 16},
      {"STALY_TarvekOgolno1_DATA_LABEL", 16},
      {"STALY_IUzupelniajacego_DATA_LABEL", 16},
      {"STALY_TarvekOgolno2_DATA_LABEL", 16},
      {"STALY_ArkuszOcenTytul1_DATA_LABEL", 16},
      {"STALY_ArkuszOcenTytul2_DATA_LABEL", 16},
  };
  // The loop goes over each page's own labels, so a name present on only one page, such as
  // ArkuszOcen or ArkuszOcenTytul1, is checked only there.
  for (TDocumentForm* page : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b)}) {
    for (const auto& [name, caption] : labelsOf(*page)) {
      const auto* label = page->findComponentAs<QLabel>(name);
      ASSERT_NE(label, nullptr) << name;
      const auto size = sizes.find(name);
      // With no entry the expected size is 11; STALY_MENiS gives 13 and STALY_ArkuszOcen gives 16.
      const int want = size == sizes.end() ? 11 : size->second;
      EXPECT_EQ(label->font().pixelSize(), want) << page->Identity.className << " " << name;
      // Bold exactly when the size is 16, so the 13 px MENiS and Strona1 must be regular while the
      // 16 px titles are bold.
      EXPECT_EQ(label->font().bold(), want == 16) << page->Identity.className << " " << name;
      EXPECT_EQ(label->font().family().toStdString(), "Arial") << name;
    }
  }
}

// Positions are checked with QLabel::pos, which is relative to the label's parent widget.
TEST_F(RecordSheetForms, TheTitlePagesFixedTextsStandWhereTheBlankHasThem) {
  // Left and top in pixels of the page's picture; b page where it differs.
  struct Place {
    const char* name;
    int left, top;
    int leftB, topB;  // -1: as on the main page; 0, 0: not on the page
  };
  const Place places[] = {
      // "numer PESEL" a few pixels left of the blank's 23, so that its
      // words end before the first PESEL box at 88.
      {"STALY_numerPESEL_DATA_LABEL", 18, 319, -1, -1},
      {"STALY_Urodzony_DATA_LABEL", 17, 293, 23, 293},
      {"STALY_UrDnia_DATA_LABEL", 77, 293, 85, 293},
      {"STALY_Przyjety_DATA_LABEL", 360, 320, -1, -1},
      {"STALY_WRokuSzkolnym_DATA_LABEL", 416, 320, -1, -1},
      {"STALY_WpisanyA_DATA_LABEL", 302, 347, 23, 379},
      {"STALY_SzkolaJestWpisanaDoEwidencji_DATA_LABEL", 33, 119, -1, -1},
      {"STALY_InformacjaOInnowacjach_DATA_LABEL", 22, 721, 0, 0},
      {"STALY_InfoOSpelnianiuObowiazkuNaukiPozaSzkola_DATA_LABEL", 0, 0, 22, 721},
      {"STALY_InfoOInnowacjach_DATA_LABEL", 0, 0, 22, 771},
      {"STALY_MENiS_DATA_LABEL", 26, 1120, -1, -1},
  };
  for (const Place& p : places) {
    // A negative leftB makes the b page expect the main page's point; otherwise it expects its own
    // pair.
    const std::pair<TDocumentForm*, QPoint> pages[] = {
        {&main, QPoint(p.left, p.top)},
        {&b, p.leftB < 0 ? QPoint(p.left, p.top) : QPoint(p.leftB, p.topB)}};
    for (const auto& [page, at] : pages) {
      const auto* label = page->findComponentAs<QLabel>(p.name);
      // QPoint::isNull is true only for (0, 0), which the table uses for a label that must be
      // absent. InformacjaOInnowacjach is expected missing on the b page, and InfoOInnowacjach
      // missing on the main page.
      if (at.isNull()) {
        EXPECT_EQ(label, nullptr) << page->Identity.className << " " << p.name;
        continue;
      }
      ASSERT_NE(label, nullptr) << page->Identity.className << " " << p.name;
      EXPECT_EQ(label->pos(), at) << page->Identity.className << " " << p.name;
    }
  }
}

// The keyboard's way through a title page, pressing Tab from the first field
// as the user does: the entry of a non-public school, the school's names,
// then the page from the top down; the b page's innovation lines last.
TEST_F(RecordSheetForms, TabGoesThroughTheSchoolBlockFirstThenDownThePage) {
  // The first twelve Tab stops, shared by both pages. Fields filled from the student data, such as
  // ImieNazwisko, the PESEL boxes and the endings, are not in any of these lists.
  const std::vector<std::string> block = {
      "ZMIENNA_SzkolaNiepublicznaProwadzonaPrzez_DATA_EDIT", "ZMIENNA_SzkolaNiepPodNr_DATA_EDIT",
      "ZMIENNA_UprawnieniaNadanePrzez1_DATA_EDIT",           "ZMIENNA_UprawnieniaNadanePrzez2_DATA_EDIT",
      "ZMIENNA_DecyzjaNr_DATA_EDIT",                         "ZMIENNA_DecyzjaZDnia_DATA_EDIT",
      "ZMIENNA_NazwaSzkoly1_DATA_EDIT",                      "ZMIENNA_NazwaSzkoly2_DATA_EDIT",
      "ZMIENNA_NazwaSzkoly3_DATA_EDIT",                      "ZMIENNA_UrodzonyMiasto_DATA_EDIT",
      "ZMIENNA_RokSzkolny1_DATA_EDIT",                       "ZMIENNA_RokSzkolny2_DATA_EDIT"};
  // The bottom block of the page, also shared by both pages.
  const std::vector<std::string> lower = {
      "ZMIENNA_DokonanoSprostowaniaSwiadectwa_DATA_EDIT", "ZMIENNA_WydanoSwiadectwoUkonczeniaSzkoly_DATA_EDIT",
      "ZMIENNA_WydanoDuplikatSwiadectwa1_DATA_EDIT",      "ZMIENNA_WydanoDuplikatSwiadectwa2_DATA_EDIT",
      "ZMIENNA_SporzadzonoOdpisArkuszaOcen_DATA_EDIT",    "ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly1_DATA_EDIT",
      "ZMIENNA_DataPrzyczynaOpuszczeniaSzkoly2_DATA_EDIT"};
  // Concatenates the parts in the given order into one expected Tab sequence.
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<std::string> middle = {
      "ZMIENNA_KsiegaUczenNr_DATA_EDIT", "ZMIENNA_AdresZamieszkaniaUcznia_DATA_EDIT",
      "ZMIENNA_ImionaNazwiskaRodzicowIAdresy1_DATA_EDIT", "ZMIENNA_ImionaNazwiskaRodzicowIAdresy2_DATA_EDIT",
      "ZMIENNA_ImionaNazwiskaRodzicowIAdresy3_DATA_EDIT", "ZMIENNA_InformacjaOIndywidualnymProgramie1_DATA_EDIT",
      "ZMIENNA_InformacjaOIndywidualnymProgramie2_DATA_EDIT", "ZMIENNA_InformacjaOWydluzeniuEtapu1_DATA_EDIT",
      "ZMIENNA_InformacjaOWydluzeniuEtapu2_DATA_EDIT"};
  const std::vector<std::string> wantMain =
      join({block, {"ZMIENNA_DoKlasyNaSemestr_DATA_EDIT"}, middle,
            {"ZMIENNA_InformacjaOInnowacjach1_DATA_EDIT", "ZMIENNA_InformacjaOInnowacjach2_DATA_EDIT"}, lower});
  // The b page differs in the class field and the obligation-outside-school lines, and its
  // innovation lines follow the bottom block instead of preceding it.
  const std::vector<std::string> wantB =
      join({block, {"ZMIENNA_DoKlasy_DATA_EDIT"}, middle,
            {"ZMIENNA_InfoOSpelnianiuObowiazkuNaukiPozaSzkola1_DATA_EDIT",
             "ZMIENNA_InfoOSpelnianiuObowiazkuNaukiPozaSzkola2_DATA_EDIT"},
            lower, {"ZMIENNA_InfoOInnowacjach1_DATA_EDIT", "ZMIENNA_InfoOInnowacjach2_DATA_EDIT"}});
  const std::pair<TDocumentForm*, const std::vector<std::string>*> pages[] = {{&main, &wantMain}, {&b, &wantB}};
  for (const auto& [page, want] : pages) {
    // Focus and Tab handling need a shown, active window, so the test stops for this page if
    // activation fails.
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    auto* first = page->findComponentAs<QLineEdit>(want->front());
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::OtherFocusReason);
    std::vector<std::string> seen;
    // Records only widgets whose names contain _DATA_EDIT, so buttons and other stops on the way
    // are passed over. The loop stops when focus comes back to the first recorded edit; the 200
    // limit ends it if focus never wraps.
    for (int i = 0; i < 200; ++i) {
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      const std::string name = focused->objectName().toStdString();
      if (name.find("_DATA_EDIT") != std::string::npos) {
        if (!seen.empty() && name == seen.front()) break;
        seen.push_back(name);
      }
      QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(seen, *want) << page->Identity.className;
    page->hide();
  }
}

// The title pages share one spec shape: rule Sheet, a 780 x 708 window and one picture side of 760
// x 1169.
TEST_F(RecordSheetForms, TheTitlePagesWindowsAndButtons) {
  EXPECT_EQ(main.windowTitle().toStdString(), "MEN-I/42/2 Arkusz ocen str. 1");
  EXPECT_EQ(b.windowTitle().toStdString(), "MEN-I/42b/2 Arkusz ocen str. 1");
  for (TDocumentForm* page : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b)}) {
    EXPECT_EQ(page->Spec->show, TShowRule::Sheet);
    EXPECT_EQ(page->Spec->width, 780);
    EXPECT_EQ(page->Spec->height, 708);
    ASSERT_EQ(page->Spec->sideCount, 1);
    EXPECT_STREQ(page->Spec->sides[0].picture, "blanki/arkusz_str1_strona.jpg");
    EXPECT_EQ(page->Spec->sides[0].width, 760);
    EXPECT_EQ(page->Spec->sides[0].height, 1169);
    const auto* load = page->findComponentAs<QPushButton>("WczytajSzablonButton");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->text().toStdString(), "Wczytaj szablon arkusza");
    EXPECT_NE(page->findComponent("OKButton"), nullptr);
    EXPECT_NE(page->findComponent("BitBtn1"), nullptr);
  }
  // The sheet uses show rule None and a 448 x 663 window, and its buttons differ in name and text
  // from the title pages'.
  EXPECT_EQ(sheet.windowTitle().toStdString(), "Wykaz ocen");
  EXPECT_EQ(sheet.Spec->show, TShowRule::None);
  EXPECT_EQ(sheet.Spec->width, 448);
  EXPECT_EQ(sheet.Spec->height, 663);
  EXPECT_NE(sheet.findComponent("AnulujButton"), nullptr);
  EXPECT_EQ(sheet.findComponentAs<QPushButton>("SzablonButton")->text().toStdString(), "Wczytaj dane z szablonu");
}

// The meeting sheet's picture is stretched over the whole client area, and
// its buttons lie on it at the bottom.
TEST_F(RecordSheetForms, TheMeetingSheetsPictureFillsTheWindowWithTheButtonsOnIt) {
  // The window is shown so its widgets have their final geometry before they are measured.
  sheet.show();
  EXPECT_EQ(sheet.size(), QSize(448, 663));
  auto* picture = sheet.findComponentAs<QWidget>("Image1");
  ASSERT_NE(picture, nullptr);
  // The picture's rectangle, mapped into the sheet, must equal the whole client rectangle, and the
  // sheet must have no ScrollBox1.
  EXPECT_EQ(QRect(picture->mapTo(&sheet, QPoint(0, 0)), picture->size()), sheet.rect());
  EXPECT_EQ(sheet.findComponent("ScrollBox1"), nullptr);
  for (const char* name : {"SzablonButton", "OKButton", "AnulujButton"}) {
    auto* button = sheet.findComponentAs<QPushButton>(name);
    ASSERT_NE(button, nullptr) << name;
    // The buttons must sit in the same parent as the picture, inside the window, with their tops
    // in the bottom 41 pixels: at or below 663 - 41 = 622.
    EXPECT_TRUE(picture->parentWidget()->isAncestorOf(button)) << name;
    const QRect place(button->mapTo(&sheet, QPoint(0, 0)), button->size());
    EXPECT_TRUE(sheet.rect().contains(place)) << name;
    EXPECT_GE(place.top(), 663 - 41) << name;
  }
  // Every field lies on the picture above the buttons.
  for (const auto& [name, limit] : kSheetFields) {
    auto* field = sheet.findComponentAs<QWidget>(name);
    ASSERT_NE(field, nullptr) << name;
    // Maps each field's bottom edge into the sheet and requires it at or above 622, so no field
    // reaches into the button band.
    EXPECT_LE(field->mapTo(&sheet, QPoint(0, field->height())).y(), 663 - 41) << name;
  }
  sheet.hide();
}

// The page is built inside the test, after SetUp has set the hooks, unlike the fixture's pages.
TEST_F(RecordSheetForms, AFreshTitlePageHoldsNothingForTheTemplate) {
  // Nothing typed, loaded or sampled yet: the template takes empty texts.
  for (const std::string& edit : kSchoolBlock) schoolTemplate.set(edit, "kept?");
  TFArkuszStr1 fresh;
  for (const auto& [name, sample] : kMainFields) EXPECT_EQ(text(fresh, name), "") << name;
  fresh.vFunSchoolDataToTemplate();
  for (const std::string& edit : kSchoolBlock) EXPECT_EQ(schoolTemplate.get(edit), "") << edit;
}

TEST_F(RecordSheetForms, ThePeselBoxesTakeTheCharactersTheNumberHas) {
  struct Case {
    std::string pesel;
    std::string boxes;  // box k shows boxes[k-1]; '_' for an empty box
  };
  // Shorter numbers leave the remaining boxes empty and longer ones are cut: the 9-digit case
  // leaves boxes 10 and 11 empty, and the 13-digit case fills only the first 11.
  const Case cases[] = {
      {"85010112345", "85010112345"},
      {"850101123", "850101123__"},
      {"", "___________"},
      {"8501011234567", "85010112345"},
  };
  for (const Case& c : cases) {
    setStudent("Jan", "Nowak", "mężczyzna", c.pesel);
    for (TDocumentForm* page : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b)}) {
      // Stored rows of the boxes never show.
      page->vFunFormDataFromList({row(page->Identity.tag, peselBox(10), "X"), row(page->Identity.tag, peselBox(11), "Y")});
      for (int k = 1; k <= 11; ++k) {
        // Takes character k-1 of the expected string, where '_' means the box must be empty.
        const char want = c.boxes[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(text(*page, peselBox(k)), want == '_' ? "" : std::string(1, want))
            << page->Identity.className << " PESEL \"" << c.pesel << "\" box " << k;
      }
    }
  }
}

TEST_F(RecordSheetForms, TheEndingsFollowTheSexWrittenExactly) {
  // Only the exact text "mężczyzna" gives "y". Empty text, and "Mężczyzna" with a capital letter,
  // both give "a".
  const std::pair<std::string, std::string> cases[] = {
      {"mężczyzna", "y"}, {"kobieta", "a"}, {"", "a"}, {"Mężczyzna", "a"}};
  for (const auto& [sex, ending] : cases) {
    setStudent("Anna", "Lis", sex, "1");
    for (TDocumentForm* page : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b)}) {
      // Loading an empty row list still fills the endings from the student data.
      page->vFunFormDataFromList({});
      for (const char* field : {"ZMIENNA_UrodzonyA_DATA_EDIT", "ZMIENNA_PrzyjetyA_DATA_EDIT", "ZMIENNA_WpisanyA_DATA_EDIT"})
        EXPECT_EQ(text(*page, field), ending) << page->Identity.className << " \"" << sex << "\" " << field;
    }
  }
}

// The title pages print "r." after the year of birth themselves: the year
// the student-data dialog holds (its list offers "2001 r.") goes there
// without its own "r.", however it was typed; a year without one, and any
// other text, as it is.
TEST_F(RecordSheetForms, TheTitlePagesTakeTheYearOfBirthWithoutItsMark) {
  // The mark comes off with or without a space, without the dot, in capitals and with a trailing
  // space. "Piotr." ends in "r." but is kept whole, as is "r." alone.
  const std::pair<const char*, const char*> cases[] = {
      {"2001 r.", "2001"}, {"2001r.", "2001"}, {"2001 r", "2001"},   {"2001 R. ", "2001"},
      {"2001", "2001"},    {"", ""},           {"ok. 2001", "ok. 2001"}, {"Piotr.", "Piotr."}, {"r.", "r."}};
  for (const auto& [typed, shown] : cases) {
    setStudent("Anna", "Lis", "kobieta", "1");
    // Overrides the "2001 r." that setStudent has just written.
    student.set("UrodzonyRok_DATA_COMBOBOX", typed);
    for (TDocumentForm* page : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b)}) {
      page->vFunFormDataFromList({});
      EXPECT_EQ(text(*page, "ZMIENNA_UrodzonyRok_DATA_EDIT"), shown) << page->Identity.className << " \"" << typed << "\"";
    }
  }
}

TEST_F(RecordSheetForms, LoadingPutsTheStudentsDataOverTheStoredRows) {
  // The surname is left empty, to show the first name and surname are still joined with a space.
  setStudent("Jan", "", "mężczyzna", "85010112345");
  const std::string tag = b.Identity.tag;
  // Stored name, day and year must lose to the student data, while the stored class row, which the
  // dialog does not supply, must stay.
  b.vFunFormDataFromList({row(tag, "ZMIENNA_ImieNazwisko_DATA_EDIT", "stored name"),
                          row(tag, "ZMIENNA_UrodzonyDnia_DATA_EDIT", "stored day"),
                          row(tag, "ZMIENNA_UrodzonyRok_DATA_EDIT", "1900"),
                          row(tag, "ZMIENNA_DoKlasy_DATA_EDIT", "drugiej")});
  EXPECT_EQ(text(b, "ZMIENNA_ImieNazwisko_DATA_EDIT"), "Jan ");  // the blank stays
  EXPECT_EQ(text(b, "ZMIENNA_UrodzonyDnia_DATA_EDIT"), "3 maja");
  EXPECT_EQ(text(b, "ZMIENNA_UrodzonyRok_DATA_EDIT"), "2001");  // the blank prints its own "r."
  EXPECT_EQ(text(b, "ZMIENNA_UrodzonyMiasto_DATA_EDIT"), "Gdańsk");
  EXPECT_EQ(text(b, "ZMIENNA_DoKlasy_DATA_EDIT"), "drugiej");
  // The personal fields are read-only on screen; the birth town is typed.
  EXPECT_FALSE(b.findComponentAs<QLineEdit>("ZMIENNA_ImieNazwisko_DATA_EDIT")->isEnabled());
  EXPECT_FALSE(b.findComponentAs<QLineEdit>(peselBox(1))->isEnabled());
  EXPECT_TRUE(b.findComponentAs<QLineEdit>("ZMIENNA_UrodzonyMiasto_DATA_EDIT")->isEnabled());
}

// A non-empty stored town is kept; an empty stored town, or no row at all, falls back to the
// dialog's "Gdańsk".
TEST_F(RecordSheetForms, AStoredBirthTownWinsOverTheDialogs) {
  setStudent("Ewa", "Kot", "kobieta", "1");
  const std::string tag = main.Identity.tag;
  main.vFunFormDataFromList({row(tag, "ZMIENNA_UrodzonyMiasto_DATA_EDIT", "Kraków")});
  EXPECT_EQ(text(main, "ZMIENNA_UrodzonyMiasto_DATA_EDIT"), "Kraków");
  main.vFunFormDataFromList({row(tag, "ZMIENNA_UrodzonyMiasto_DATA_EDIT", "")});
  EXPECT_EQ(text(main, "ZMIENNA_UrodzonyMiasto_DATA_EDIT"), "Gdańsk");
  main.vFunFormDataFromList({});
  EXPECT_EQ(text(main, "ZMIENNA_UrodzonyMiasto_DATA_EDIT"), "Gdańsk");
}

// The same list goes to both pages: rows of the other tag are skipped, and a b-tagged row naming
// DoKlasyNaSemestr, a component the b page does not have, changes nothing, so its DoKlasy stays
// empty.
TEST_F(RecordSheetForms, EachTitlePageTakesOnlyItsOwnRows) {
  setStudent("Ewa", "Kot", "kobieta", "1");
  const std::vector<TDataRecord> rows = {
      row("ARKUSZ OCEN STR 1 TARVEK", "ZMIENNA_DoKlasyNaSemestr_DATA_EDIT", "main class"),
      row("ARKUSZ OCEN STR 1 TARVEK", "ZMIENNA_KsiegaUczenNr_DATA_EDIT", "main number"),
      row("ARKUSZ OCEN STR 1b TARVEK", "ZMIENNA_DoKlasyNaSemestr_DATA_EDIT", "not on the b page"),
      row("ARKUSZ OCEN STR 1b TARVEK", "ZMIENNA_KsiegaUczenNr_DATA_EDIT", "b number"),
  };
  main.vFunFormDataFromList(rows);
  b.vFunFormDataFromList(rows);
  EXPECT_EQ(text(main, "ZMIENNA_DoKlasyNaSemestr_DATA_EDIT"), "main class");
  EXPECT_EQ(text(main, "ZMIENNA_KsiegaUczenNr_DATA_EDIT"), "main number");
  EXPECT_EQ(b.findComponent("ZMIENNA_DoKlasyNaSemestr_DATA_EDIT"), nullptr);
  EXPECT_EQ(text(b, "ZMIENNA_DoKlasy_DATA_EDIT"), "");
  EXPECT_EQ(text(b, "ZMIENNA_KsiegaUczenNr_DATA_EDIT"), "b number");
}

TEST_F(RecordSheetForms, TheSamplesClearFirstAndFillEveryField) {
  const std::pair<TDocumentForm*, const Pairs*> pages[] = {{&main, &kMainFields}, {&b, &kBFields}};
  for (const auto& [page, fields] : pages) {
    // Writing "before" first shows that vFunFillSampleData replaces every field rather than
    // filling only empty ones.
    for (const auto& [name, sample] : *fields) setText(*page, name, "before");
    page->vFunFillSampleData();
    for (const auto& [name, sample] : *fields) EXPECT_EQ(text(*page, name), sample) << page->Identity.className << " " << name;
  }
  // Sixteen sheet fields take particular samples and every other field takes "dobry"; 37 fields
  // minus 16 leaves the 21 grade fields counted at the end.
  sheet.vFunFillSampleData();
  const std::map<std::string, std::string> special = {
      {"ZMIENNA_ImieNazwisko_DATA_EDIT", "imię i nazwisko"}, {"ZMIENNA_Klasa_DATA_EDIT", "klasa"},
      {"ZMIENNA_RokSzkolny1_DATA_EDIT", "rok1"},          {"ZMIENNA_RokSzkolny2_DATA_EDIT", "rok2"},
      {"ZMIENNA_JezykOpis1_DATA_EDIT", "angielski"},      {"ZMIENNA_JezykOpis2_DATA_EDIT", "niemiecki"},
      {"ZMIENNA_Dodatkowy1_DATA_EDIT", "dodatkowy1"},     {"ZMIENNA_Dodatkowy2_DATA_EDIT", "dodatkowy2"},
      {"ZMIENNA_Dodatkowy3_DATA_EDIT", "dodatkowy3"},     {"ZMIENNA_Dodatkowy4_DATA_EDIT", "dodatkowy4"},
      {"ZMIENNA_Dodatkowy5_DATA_EDIT", "dodatkowy5"},     {"ZMIENNA_Semestr_DATA_COMBOBOX", "pierwszy"},
      {"ZMIENNA_ZachowanieOcn_DATA_EDIT", "dobre"},       {"ZMIENNA_GodzOpuszczoneOgolem_DATA_EDIT", "1"},
      {"ZMIENNA_GodzOpuszczoneNieusp_DATA_EDIT", "2"},    {"ZMIENNA_Spoznien_DATA_EDIT", "3"},
  };
  int grades = 0;
  for (const auto& [name, limit] : kSheetFields) {
    const auto it = special.find(name);
    if (it == special.end()) ++grades;
    EXPECT_EQ(text(sheet, name), it == special.end() ? "dobry" : it->second) << name;
  }
  EXPECT_EQ(grades, 21);
}

TEST_F(RecordSheetForms, TheTemplateButtonFillsTheSchoolBlockAndTheTakeGivesItBack) {
  // Each dialog field gets "szablon " plus the name of the page field it maps to, so each
  // expectation names its own target.
  for (const auto& [dialog, field] : kTitleTemplate) schoolTemplate.set(dialog, "szablon " + field);
  schoolTemplate.set("ZMIENNA_SzkolaNiepubliczna6_DATA_EDIT", "");  // an empty template field empties the page's
  // RokSzkolny1 exists in the template only for the meeting sheet; the title pages must keep their
  // sample "2010".
  schoolTemplate.set("ZMIENNA_RokSzkolny1_DATA_EDIT", "1999");
  for (TDocumentForm* page : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b)}) {
    page->vFunFillSampleData();
    // Reset for each page, so each click is counted alone.
    reloads = 0;
    emptiedFirst.clear();
    page->findComponentAs<QPushButton>("WczytajSzablonButton")->click();
    EXPECT_EQ(reloads, 1);
    // The title pages ask for the template window to be emptied before it is read.
    EXPECT_EQ(emptiedFirst, std::vector<bool> {true});  // the dialog is emptied before the read
    for (const auto& [dialog, field] : kTitleTemplate)
      EXPECT_EQ(text(*page, field), dialog == "ZMIENNA_SzkolaNiepubliczna6_DATA_EDIT" ? "" : "szablon " + field)
          << page->Identity.className << " " << field;
    EXPECT_EQ(text(*page, "ZMIENNA_RokSzkolny1_DATA_EDIT"), "2010");  // never from the template
    // The click changes only the nine school fields, so the sample name stays.
    EXPECT_EQ(text(*page, "ZMIENNA_ImieNazwisko_DATA_EDIT"), "imię i nazwisko");
  }

  // The b page back into the template: its nine fields, empty ones too.
  for (const auto& [dialog, field] : kTitleTemplate) setText(b, field, "strona " + dialog);
  setText(b, "ZMIENNA_NazwaSzkoly3_DATA_EDIT", "");
  schoolTemplate.set("ZMIENNA_ObowiazkoweEdu4_DATA_EDIT", "other");
  b.vFunSchoolDataToTemplate();
  for (const auto& [dialog, field] : kTitleTemplate)
    EXPECT_EQ(schoolTemplate.get(dialog), dialog == "ZMIENNA_NazwaSzkoly3_DATA_EDIT" ? "" : "strona " + dialog) << dialog;
  // Fields outside the nine, such as RokSzkolny1 and ObowiazkoweEdu4, must keep what the template
  // held.
  EXPECT_EQ(schoolTemplate.get("ZMIENNA_RokSzkolny1_DATA_EDIT"), "1999");
  EXPECT_EQ(schoolTemplate.get("ZMIENNA_ObowiazkoweEdu4_DATA_EDIT"), "other");
}

TEST_F(RecordSheetForms, TheMeetingSheetsTemplateButtonFillsEightFieldsAndTakesNothingBack) {
  // Fills the samples first, so the fields the template does not touch can be checked against
  // their "dodatkowyN" values.
  sheet.vFunFillSampleData();
  for (const auto& [dialog, field] : kSheetTemplate) schoolTemplate.set(dialog, "szablon " + dialog);
  schoolTemplate.set("ZMIENNA_JObcy2_DATA_EDIT", "");
  schoolTemplate.set("ZMIENNA_ObowiazkoweEdu4_DATA_EDIT", "not copied");
  // reloads starts at 0 in this fresh fixture, so one click must make exactly one reload.
  sheet.findComponentAs<QPushButton>("SzablonButton")->click();
  EXPECT_EQ(reloads, 1);
  // Unlike the title pages, the sheet reads the template without asking for it to be emptied
  // first.
  EXPECT_EQ(emptiedFirst, std::vector<bool> {false});  // read over what the dialog holds
  for (const auto& [dialog, field] : kSheetTemplate)
    EXPECT_EQ(text(sheet, field), dialog == "ZMIENNA_JObcy2_DATA_EDIT" ? "" : "szablon " + dialog) << field;
  // ObowiazkoweEdu4 is not in the eight-field map, so Dodatkowy4 keeps its sample, and so does
  // Dodatkowy5.
  EXPECT_EQ(text(sheet, "ZMIENNA_Dodatkowy4_DATA_EDIT"), "dodatkowy4");
  EXPECT_EQ(text(sheet, "ZMIENNA_Dodatkowy5_DATA_EDIT"), "dodatkowy5");

  setText(sheet, "ZMIENNA_Klasa_DATA_EDIT", "3c");
  // On the sheet this call leaves the template's Klasa as it was, while the sheet's own field says
  // "3c".
  sheet.vFunSchoolDataToTemplate();
  EXPECT_EQ(schoolTemplate.get("ZMIENNA_Klasa_DATA_EDIT"), "szablon ZMIENNA_Klasa_DATA_EDIT");
}

// Each row must carry the tag "WYWIADOWKA TARVEK" and follow the order of kSheetFields, and each
// enabled field must stop typing at its listed limit.
TEST_F(RecordSheetForms, TheMeetingSheetSavesItsFieldsInCreationOrderWithTheirLimits) {
  const std::vector<TDataRecord> rows = rowsOf(sheet);
  ASSERT_EQ(rows.size(), kSheetFields.size());
  ASSERT_EQ(rows.size(), 37u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id.str(), "WYWIADOWKA TARVEK");
    EXPECT_EQ(rows[i].comp_name.str(), kSheetFields[i].first) << "row " << i + 1;
    QObject* c = sheet.findComponent(kSheetFields[i].first);
    const QLineEdit* edit = qobject_cast<QLineEdit*>(c);
    // The term field is an editable combo with the items "pierwszy" and "drugi"; its own line edit
    // carries the typing limit of 20.
    if (const auto* combo = qobject_cast<QComboBox*>(c)) {
      EXPECT_TRUE(combo->isEditable());
      ASSERT_EQ(combo->count(), 2);
      EXPECT_EQ(combo->itemText(0).toStdString(), "pierwszy");
      EXPECT_EQ(combo->itemText(1).toStdString(), "drugi");
      edit = combo->lineEdit();
    }
    ASSERT_NE(edit, nullptr) << kSheetFields[i].first;
    // Disabled fields, such as the name, are not typed into, so their limits are left unchecked.
    if (edit->isEnabled()) {
      EXPECT_EQ(typed(const_cast<QLineEdit*>(edit), 80), static_cast<std::size_t>(kSheetFields[i].second))
          << kSheetFields[i].first;
    }
  }
  // Spot checks of where the combo and the behaviour grade fall among the 37 rows: indexes 21 and
  // 32.
  EXPECT_EQ(rows[21].comp_name.str(), "ZMIENNA_Semestr_DATA_COMBOBOX");
  EXPECT_EQ(rows[32].comp_name.str(), "ZMIENNA_ZachowanieOcn_DATA_EDIT");
  EXPECT_FALSE(sheet.findComponentAs<QLineEdit>("ZMIENNA_ImieNazwisko_DATA_EDIT")->isEnabled());
  EXPECT_EQ(labelsOf(sheet), kSheetLabels);
}

// The first name is empty, so the joined name keeps its leading space: " Nowak".
TEST_F(RecordSheetForms, TheMeetingSheetCopiesOnlyTheName) {
  setStudent("", "Nowak", "kobieta", "85010112345");
  // Of these rows only the two of this tag and of known names are applied: "trzeci" is kept though
  // the list lacks it, and the unknown name and the title-page row are skipped.
  sheet.vFunFormDataFromList({row("WYWIADOWKA TARVEK", "ZMIENNA_ImieNazwisko_DATA_EDIT", "stored"),
                              row("WYWIADOWKA TARVEK", "ZMIENNA_Semestr_DATA_COMBOBOX", "trzeci"),
                              row("WYWIADOWKA TARVEK", "ZMIENNA_Nieznane_DATA_EDIT", "skipped"),
                              row("ARKUSZ OCEN STR 1 TARVEK", "ZMIENNA_Klasa_DATA_EDIT", "not mine")});
  EXPECT_EQ(text(sheet, "ZMIENNA_ImieNazwisko_DATA_EDIT"), " Nowak");
  EXPECT_EQ(text(sheet, "ZMIENNA_Semestr_DATA_COMBOBOX"), "trzeci");  // a typed term stays as typed
  EXPECT_EQ(text(sheet, "ZMIENNA_Klasa_DATA_EDIT"), "");
}

// Each form is filled with samples, changed, saved, cleared and loaded again; afterwards every
// saved field must hold its saved value, except those the student data supplies.
TEST_F(RecordSheetForms, SavedRowsComeBackOnTheNextLoad) {
  setStudent("Jan", "Nowak", "mężczyzna", "85010112345");
  for (TDocumentForm* form : {static_cast<TDocumentForm*>(&main), static_cast<TDocumentForm*>(&b),
                              static_cast<TDocumentForm*>(&sheet)}) {
    form->vFunFillSampleData();
    // Polish letters check that the saved text survives the CP1250 round trip through save and
    // load.
    setText(*form, "ZMIENNA_RokSzkolny1_DATA_EDIT", "Zażółć");
    const std::vector<TDataRecord> saved = rowsOf(*form);
    form->vFunClearFormData();
    // After vFunClearFormData every saved row must be empty.
    for (const auto& [name, value] : valuesOf(rowsOf(*form))) EXPECT_EQ(value, "") << name;
    form->vFunFormDataFromList(saved);
    const std::map<std::string, std::string> before = valuesOf(saved), after = valuesOf(rowsOf(*form));
    // The load must give back exactly the saved set of names.
    ASSERT_EQ(after.size(), before.size());
    // What was typed comes back; what the student-data dialog gives is its own.
    std::map<std::string, std::string> personal = {{"ZMIENNA_ImieNazwisko_DATA_EDIT", "Jan Nowak"}};
    if (form != &sheet) {
      personal.insert({{"ZMIENNA_UrodzonyA_DATA_EDIT", "y"}, {"ZMIENNA_PrzyjetyA_DATA_EDIT", "y"},
                       {"ZMIENNA_WpisanyA_DATA_EDIT", "y"}, {"ZMIENNA_UrodzonyDnia_DATA_EDIT", "3 maja"},
                       {"ZMIENNA_UrodzonyRok_DATA_EDIT", "2001"}});
      // Takes digit k-1 of the PESEL literal, so box 1 expects "8" and box 11 expects "5".
      for (int k = 1; k <= 11; ++k) personal[peselBox(k)] = std::string(1, "85010112345"[k - 1]);
    }
    for (const auto& [name, value] : after) {
      const auto own = personal.find(name);
      EXPECT_EQ(value, own == personal.end() ? before.at(name) : own->second) << form->Identity.className << " " << name;
    }
    EXPECT_EQ(after.at("ZMIENNA_RokSzkolny1_DATA_EDIT"), "Zażółć");
  }
}
