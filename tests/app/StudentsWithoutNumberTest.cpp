// Students without a PESEL number (a foreign student, one whose number is
// not known yet), typed and edited as a secretary does it with the keyboard:
// any number of them live in one class file, each under a key of the
// program's own that no window shows and no document prints.
#include "StudentFixture.h"

#include "forms/DocumentForms.h"
#include "forms/FormUnits.h"
#include "store/tables/Calibration.h"
#include "store/Folders.h"
#include "support/PdfWords.h"

#include <QPushButton>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace {

class StudentsWithoutNumberTest : public StudentTest {
 protected:
  void SetUp() override {
    StudentTest::SetUp();
    showActive(FGlowna);
  }
  // "Dodaj ucznia": surname, Tab, first name, Tab, the sex by its first
  // letter, Tab to "numer PESEL" and the number (if any), Enter.
  void addTyped(const QString& surname, const QString& name, const QString& pesel) {
    runShown([] { FGlowna->DodajUczniaToolButtonClick(); }, [&](QDialog* d) {
      type(d, surname);
      press(d, Qt::Key_Tab);
      type(d, name);
      press(d, Qt::Key_Tab);
      type(d, "k");
      press(d, Qt::Key_Tab, Qt::NoModifier, 6);
      type(d, pesel);
      press(d, Qt::Key_Return);
    });
  }
  // Enter on a student's node opens "Dane ucznia"; `act` types into it.
  void editTyped(int student, const std::function<void(QDialog*)>& act) {
    showActive(FGlowna);
    FGlowna->TreeView->setFocus();
    runShown([&] {
      select(student);
      press(FGlowna, Qt::Key_Return);
    }, act);
  }
  int rootOf(const std::string& name) const {
    const std::vector<std::string> names = roots();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  // The personal row of that name stored in the table.
  std::string personal(const std::string& table, const std::string& name) const {
    for (const auto& row : stored(table))
      if (row[0] == "DANE UCZNIA" && row[1] == name) return row[2];
    return "(no row)";
  }
  std::string questions() const { return shownBoxes(); }
};

// A stored student of an earlier version without a number ("PESEL"), and
// one with a number.
std::vector<TStudentFile> earlierClass() {
  return {{"", personalRows("Stary", "Adam", "")}, {"85010112345", personalRows("Lis", "Anna", "85010112345")}};
}

}  // namespace

// Two students typed without a number are both kept, each under its own key,
// with no question about a number nobody typed; their PESEL rows stay empty
// and the earlier version's student keeps its table. The replace question
// comes for a typed number that another student has, and Enter answers "Nie".
TEST_F(StudentsWithoutNumberTest, AnyNumberOfThemAreKeptAndOnlyATypedNumberIsAskedAbout) {
  open(makeDocumentFile(earlierClass(), cp1250("klasa 1b źródło.sqtvk")));
  struct Case {
    const char* surname;
    const char* name;
    const char* pesel;
    bool asked;
  };
  const Case cases[] = {
      {"Żak", "Łucja", "", false},
      {"Wójcik", "Ola", "", false},
      {"Kot", "Ewa", "85010112345", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surname);
    script.boxes.clear();
    addTyped(QString::fromUtf8(c.surname), QString::fromUtf8(c.name), QString::fromUtf8(c.pesel));
    EXPECT_EQ(script.boxes.size(), c.asked ? 1u : 0u) << questions();
    if (c.asked && !script.boxes.empty()) {
      EXPECT_EQ(script.boxes[0].text, cp1250("Uczeń o tym numerze PESEL już istnieje, czy chcesz nadpisać dane tego "
                                             "ucznia ?\nLis Anna"));
    }
  }
  EXPECT_EQ(tables(), (std::vector<std::string> {"PESEL", "PESEL85010112345", "PESEL_BRAK_1", "PESEL_BRAK_2"}));
  EXPECT_EQ(roots(), (std::vector<std::string> {"Lis Anna", "Stary Adam", cp1250("Wójcik Ola"), cp1250("Żak Łucja")}));
  const std::pair<const char*, const char*> kept[] = {
      {"PESEL", "Stary"}, {"PESEL_BRAK_1", "Żak"}, {"PESEL_BRAK_2", "Wójcik"}, {"PESEL85010112345", "Lis"}};
  for (const auto& [table, surname] : kept) {
    EXPECT_EQ(personal(table, "Nazwisko_DATA_EDIT"), cp1250(surname)) << table;
    EXPECT_EQ(personal(table, "NrPesel_DATA_EDIT"), table == std::string("PESEL85010112345") ? "85010112345" : "")
        << table;
  }
  // Selected, such a student shows no number, in the dialog or any document.
  select(rootOf(cp1250("Żak Łucja")));
  EXPECT_EQ(text(FDaneUcznia->NrPesel_DATA_EDIT), "");
  for (TDocumentForm* form : vFunDocumentForms())
    for (int p = 0; p < form->Spec->personalCount; ++p) {
      const TPersonalSpec& field = form->Spec->personal[p];
      const bool pesel = std::any_of(field.tokens, field.tokens + field.tokenCount, [](const TPersonalToken& t) {
        return t.kind == TPersonalToken::Pesel || (t.text && std::string(t.text) == "NrPesel_DATA_EDIT");
      });
      if (pesel) {
        EXPECT_EQ(strFunGetText(form->findComponent(field.field)), "") << form->Identity.className;
      }
    }
}

// Editing keeps a student's key: in the dialog, and by the OK of a document
// (whose number nobody types). A number typed later moves the student to it;
// one that another student has is asked about, and "Nie" keeps both; a
// number erased gives the student a key of his own again.
TEST_F(StudentsWithoutNumberTest, EditingKeepsTheKeyAndATypedNumberMovesTheStudentToIt) {
  std::vector<TStudentFile> students = earlierClass();
  students.push_back({"_BRAK_1", personalRows(cp1250("Żak"), cp1250("Łucja"), "")});
  students.push_back({"_BRAK_2", personalRows(cp1250("Wójcik"), "Ola", "")});
  open(makeDocumentFile(students, cp1250("klasa 1b źródło.sqtvk")));
  const auto renameTo = [](const char* name) {
    return [name](QDialog* d) {
      press(d, Qt::Key_Tab);
      press(d, Qt::Key_A, Qt::ControlModifier);
      type(d, QString::fromUtf8(name));
      press(d, Qt::Key_Return);
    };
  };
  const auto numberTo = [](const char* pesel) {
    return [pesel](QDialog* d) {
      press(d, Qt::Key_Tab, Qt::NoModifier, 8);
      type(d, pesel);
      press(d, Qt::Key_Return);
      if (d->result() != mrOk) press(d, Qt::Key_Escape);
    };
  };
  const auto numberErased = [](QDialog* d) {
    press(d, Qt::Key_Tab, Qt::NoModifier, 8);
    press(d, Qt::Key_A, Qt::ControlModifier);
    press(d, Qt::Key_Backspace);
    press(d, Qt::Key_Return);
  };
  struct Case {
    const char* what;
    const char* student;
    std::function<void(QDialog*)> act;
    std::vector<std::string> tables;
    std::string table, surname, name, pesel;
    std::size_t asked;
  };
  const Case cases[] = {
      {"a student without a number renamed", "Żak Łucja", renameTo("Ewa"),
       {"PESEL", "PESEL85010112345", "PESEL_BRAK_1", "PESEL_BRAK_2"}, "PESEL_BRAK_1", "Żak", "Ewa", "", 0},
      {"the earlier version's student renamed", "Stary Adam", renameTo("Olek"),
       {"PESEL", "PESEL85010112345", "PESEL_BRAK_1", "PESEL_BRAK_2"}, "PESEL", "Stary", "Olek", "", 0},
      {"another student's number typed, Enter, Escape", "Żak Ewa", numberTo("85010112345"),
       {"PESEL", "PESEL85010112345", "PESEL_BRAK_1", "PESEL_BRAK_2"}, "PESEL85010112345", "Lis", "Anna", "85010112345", 1},
      {"a number of its own typed", "Żak Ewa", numberTo("07210112345"),
       {"PESEL", "PESEL07210112345", "PESEL85010112345", "PESEL_BRAK_2"}, "PESEL07210112345", "Żak", "Ewa", "07210112345", 0},
      {"the number erased again", "Żak Ewa", numberErased,
       {"PESEL", "PESEL85010112345", "PESEL_BRAK_1", "PESEL_BRAK_2"}, "PESEL_BRAK_1", "Żak", "Ewa", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.boxes.clear();
    editTyped(rootOf(cp1250(c.student)), c.act);
    EXPECT_EQ(script.boxes.size(), c.asked) << questions();
    EXPECT_EQ(tables(), c.tables);
    EXPECT_EQ(personal(c.table, "Nazwisko_DATA_EDIT"), cp1250(c.surname));
    EXPECT_EQ(personal(c.table, "Imie_DATA_EDIT"), cp1250(c.name));
    EXPECT_EQ(personal(c.table, "NrPesel_DATA_EDIT"), c.pesel);
  }

  // A certificate of a student without a number, typed into and saved by
  // its OK: her own table takes it, no other student's.
  showActive(FGlowna);
  select(rootOf(cp1250("Wójcik Ola")), 0);
  FGlowna->TreeView->setFocus();
  runShown([] { press(FGlowna, Qt::Key_Return); }, [](QDialog* d) {
    ASSERT_EQ(d, FKlasa1a);
    bFunSetText(FKlasa1a->findComponent("ZMIENNA_RokSzkolny1_STR1_DATA_EDIT"), "2025");
    FKlasa1a->OKButtonClick();
  });
  EXPECT_EQ(tables(), (std::vector<std::string> {"PESEL", "PESEL85010112345", "PESEL_BRAK_1", "PESEL_BRAK_2"}));
  EXPECT_EQ(personal("PESEL", "Imie_DATA_EDIT"), "Olek");
  EXPECT_EQ(personal("PESEL_BRAK_1", "Imie_DATA_EDIT"), "Ewa");
  EXPECT_EQ(personal("PESEL_BRAK_2", "Nazwisko_DATA_EDIT"), cp1250("Wójcik"));
  const Rows rows = stored("PESEL_BRAK_2");
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      std::vector<std::string> {FKlasa1a->strFunTag(), "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT", "2025"}),
            rows.end());
}

// A student kept under a key of the program's own asks to be deleted under
// his name, without the key.
TEST_F(StudentsWithoutNumberTest, DeletingNamesakesWithoutANumberShowsNoKey) {
  open(makeDocumentFile({{"_BRAK_1", personalRows("Nowak", "Anna", "")}, {"_BRAK_2", personalRows("Nowak", "Anna", "")}},
                        cp1250("klasa 1b źródło.sqtvk")));
  select(1);
  script.answers = {IDYES};
  FGlowna->TreeView->setFocus();
  press(FGlowna, Qt::Key_Delete);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, cp1250("Czy na pewno chcesz skasować dane ucznia: \nNowak Anna (bez numeru PESEL)"));
  EXPECT_EQ(tables().size(), 1u);
}

// The title page of the record sheet, printed for a student without a number
// born "2001 r." (as the dialog's list offers the year): the year prints
// once without "r." (the blank has its own after the field), the PESEL boxes
// stay empty.
TEST_F(StudentsWithoutNumberTest, TheTitlePagePrintsTheYearWithoutItsMarkAndNoNumber) {
  open(makeDocumentFile({{"_BRAK_1", personalRows("Nowak", "Anna", "")}}, cp1250("klasa 1b źródło.sqtvk")));
  const TFormReference* reference = referenceOf("TFArkuszStr1b");
  ASSERT_NE(reference, nullptr);
  select(0, reference->tree - 1);
  const std::string pdf = dirs.root() + "/strona tytułowa Nowak.pdf";
  printSelectedToPdf(pdf, dirs.root() + "/strona tytułowa Nowak_strona2.pdf");
  const std::vector<std::multimap<std::string, TPdfWordBox>> pages = vFunPdfWords(pdf);
  ASSERT_FALSE(pages.empty());

  std::vector<TCalibRecord> layout;
  ASSERT_TRUE(bFunCalibLoadData(&FGlowna->DataStore, strFunGetCalibFilePath(&FGlowna->DataStore, false),
                                kDocKinds[static_cast<std::size_t>(reference->kind)].table, layout));
  // The words printed within a field's rectangle.
  const auto wordsIn = [&](const std::string& field) {
    std::vector<std::string> words;
    for (const TCalibRecord& row : layout) {
      if (row.name.str() != field) continue;
      for (const auto& [word, box] : pages[0])
        if (bFunWordInsideRectangle(box, row.x1, row.x2, row.y1, row.y2)) words.push_back(word);
      return words;
    }
    ADD_FAILURE() << field << " has no layout row";
    return words;
  };
  EXPECT_EQ(wordsIn("ZMIENNA_ImieNazwisko_DATA_EDIT"), (std::vector<std::string> {"Anna", "Nowak"}));
  EXPECT_EQ(wordsIn("ZMIENNA_UrodzonyRok_DATA_EDIT"), std::vector<std::string> {"2001"});
  for (int box = 1; box <= 11; ++box)
    EXPECT_EQ(wordsIn("ZMIENNA_Pesel" + std::to_string(box) + "_DATA_EDIT"), std::vector<std::string> {}) << box;
  // What the student typed is stored as typed.
  EXPECT_EQ(personal("PESEL_BRAK_1", "UrodzonyRok_DATA_COMBOBOX"), "2001 r.");
}
