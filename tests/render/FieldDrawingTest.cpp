// Drawing of single objects, observed on a recording canvas.
#include "RecordingDevice.h"
#include "platform/Cp1250.h"
#include "render/FieldDrawing.h"
#include "store/SQLImportUnit.h"
#include "support/CalibRecords.h"
#include "support/TempFolders.h"
#include "toolkit/Dialogs.h"

#include <QImage>
#include <QPainter>

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// Takes the edges in left, top, right, bottom order and passes them on as x1, x2, y1, y2, the
// order calibRecord expects. Every row is in Times New Roman; the point size and alignment default
// to 12 and 0.
TCalibRecord row(const char* name, int x1, int y1, int x2, int y2, int size = 12, int align = 0) {
  return calibRecord(name, x1, x2, y1, y2, "Times New Roman", size, align);
}

// The outline the drawing gives a rectangle of these edges.
QRectF outline(int left, int top, int right, int bottom) { return QRectF(left, top, right - left, bottom - top); }

// The fixture is also the drawing host, so the drawing code reads its options from the flags below
// and reports preview page and scroll requests into the two vectors, where the tests check them.
class FieldDrawingTest : public ::testing::Test, public TDrawingHost {
 protected:
  TDataStore ds;
  TRecordingDevice device;
  std::unique_ptr<QPainter> canvas;

  // Each test changes these flags before drawing, and the overrides below return them as they are
  // when the drawing asks.
  bool strike = false, noDots = false, clip = false, print = false;
  std::string selection;
  std::vector<int> shownPages;
  std::vector<std::pair<int, bool>> scrolls;

  bool bStrikeEmptyFields() const override { return strike; }
  bool bPrintWithoutDots() const override { return noDots; }
  bool bClipTexts() const override { return clip; }
  bool bPrintMode() const override { return print; }
  std::string strCalibSelection() const override { return selection; }
  void vFunShowPreviewPage(int page) override { shownPages.push_back(page); }
  void vFunScrollPreview(int position, bool bothPages) override { scrolls.emplace_back(position, bothPages); }

  // The host is registered before the painter opens on the recording device, so every call made
  // during the test reaches this fixture.
  void SetUp() override {
    vFunSetDrawingHost(this);
    canvas = std::make_unique<QPainter>(&device);
  }
  // The painter is destroyed first, which ends painting on the device while the host is still
  // registered. Only then is the host cleared.
  void TearDown() override {
    canvas.reset();
    vFunSetDrawingHost(nullptr);
  }
  // Draws one data field on page 1 by default. The row's own name is passed as the component name.
  void field(const std::string& text, const TCalibRecord& r, int page = 1) {
    vFunDrawDataField(&ds, text, r, canvas.get(), page, r.name);
  }
  const std::vector<TDrawnText>& texts() const { return device.engine.texts; }
  // Drops texts that are blank after trimming, such as the spaces a justified line draws between
  // its words, so only the visible words are counted.
  std::vector<TDrawnText> words() const {
    std::vector<TDrawnText> list;
    for (const TDrawnText& t : texts())
      if (t.text.trimmed() != "") list.push_back(t);
    return list;
  }
  // Calibration outlines are the rectangles drawn in pure red. Rectangles in any other colour,
  // such as frames, are ignored.
  std::vector<QRectF> redOutlines() const {
    std::vector<QRectF> list;
    for (const TDrawnRect& r : device.engine.rects)
      if (r.colour == QColor(255, 0, 0)) list.push_back(r.rect);
    return list;
  }
};

// Pixels are points times 96 / 72, rounded half up. For example, 10 points gives 13.33, so 13; 11
// gives 14.67, so 15; 7 gives 9.33, so 9. The two iFunMulDiv checks pin two edge cases: -9 / 2
// rounds to -5, and a zero divisor yields -1.
TEST(FontPixels, PointsBecomeUnitsAtNinetySixToTheInchRoundedHalfUp) {
  const std::pair<int, int> cases[] = {{12, 16}, {9, 12}, {10, 13}, {11, 15}, {14, 19}, {7, 9}, {0, 0}};
  for (const auto& [points, units] : cases) EXPECT_EQ(iFunFontPixels(points), units) << points;
  EXPECT_EQ(iFunMulDiv(-3, 3, 2), -5);
  EXPECT_EQ(iFunMulDiv(1, 1, 0), -1);
}

// The quarter is the point size divided by 4 in integers: 12 gives 3, 10 gives 2, 3 gives 0. With
// the bottom edge at 240, the text cell must end at 240 minus the quarter, whether the top is 0,
// 200 or 239.
TEST_F(FieldDrawingTest, TheCellEndsAQuarterOfTheSizeAboveTheBottomEdgeWhateverTheTop) {
  struct Case {
    int size, y1, quarter;
  };
  for (const Case c : {Case{12, 200, 3}, Case{12, 0, 3}, Case{12, 239, 3}, Case{10, 200, 2}, Case{3, 200, 0}}) {
    device.engine.texts.clear();
    field("Kowalski", row("ZMIENNA_X_STR1_DATA_EDIT", 100, c.y1, 300, 240, c.size));
    ASSERT_EQ(texts().size(), 1u) << c.size;
    EXPECT_NEAR(texts()[0].bottom(), 240 - c.quarter, 0.01) << c.size << " " << c.y1;
    EXPECT_EQ(texts()[0].baseline.x(), 100);
    EXPECT_EQ(texts()[0].font.pixelSize(), iFunFontPixels(c.size));
    EXPECT_EQ(texts()[0].font.family(), "Times New Roman");
  }
}

// Alignments 0, 1 and 2 anchor the text left, centre and right. 7 and -1 fall back to centre. Each
// offset measures the text against its anchor: x1 = 100, the middle 250 of 100..400, or x2 = 400.
// Centring halves a width, so it gets the looser tolerance.
TEST_F(FieldDrawingTest, AlignmentPlacesTheTextAndUnknownValuesCentre) {
  enum Anchor { Left, Centre, Right };
  const std::pair<int, Anchor> cases[] = {{0, Left}, {1, Centre}, {2, Right}, {7, Centre}, {-1, Centre}};
  for (const auto& [align, anchor] : cases) {
    device.engine.texts.clear();
    field("ocena celująca", row("ZMIENNA_X_STR2_DATA_COMBOBOX", 100, 200, 400, 240, 12, align));
    ASSERT_EQ(texts().size(), 1u);
    const TDrawnText& t = texts()[0];
    const qreal offset[] = {t.baseline.x() - 100, (t.baseline.x() + t.right()) / 2 - 250, t.right() - 400};
    EXPECT_NEAR(offset[anchor], 0, anchor == Centre ? 1 : 0.5) << align;
  }
}

TEST_F(FieldDrawingTest, TextIsDrawnLiterallyWithItsAmpersand) {
  // The text goes in as CP-1250, as the store keeps it. The canvas must receive it decoded, with
  // the ampersand unchanged.
  field(cp1250("Zespół Szkół & Syn"), row("ZMIENNA_Tarvek1_STR1_DATA_EDIT", 100, 200, 600, 240));
  EXPECT_EQ(device.textsDrawn(), QStringList {QString::fromUtf8("Zespół Szkół & Syn")});
}

// Six words, five blanks: the fewest blanks that justify.
TEST_F(FieldDrawingTest, JustifiedTextOfSixWordsSpansTheFieldWithEqualGaps) {
  // Alignment 3 justifies the line. The first word starts at x1 = 100, and the last word ends at
  // x2 = 700.
  field("Ala ma kota a kot ma", row("ZMIENNA_Szczegolne1_STR2_DATA_EDIT", 100, 200, 700, 240, 12, 3));
  const std::vector<TDrawnText> drawn = words();
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn.front().text, "Ala");
  EXPECT_EQ(drawn.front().baseline.x(), 100);
  EXPECT_EQ(drawn.back().text, "ma");
  EXPECT_NEAR(drawn.back().right(), 700, 0.5);
  const qreal gap = drawn[1].baseline.x() - drawn[0].right();
  // A gap above 20 units shows the words were spread out rather than set one blank apart.
  EXPECT_GT(gap, 20);
  // Only the gaps after words 1 to 3 are compared. The last gap is checked separately below.
  for (std::size_t i = 1; i + 2 < drawn.size(); ++i)
    EXPECT_NEAR(drawn[i + 1].baseline.x() - drawn[i].right(), gap, 0.5) << i;
  EXPECT_GE(drawn.back().baseline.x() - drawn[4].right(), gap - 0.5);  // the rounding falls into the last gap
}

// Five blanks (the six words above) are the fewest that spread over the
// field; four and fewer leave the text as one left-aligned piece.
TEST_F(FieldDrawingTest, JustifiedTextOfFewerThanFiveBlanksIsDrawnLeftAligned) {
  // "Ala ma" has one blank and "Ala ma kota a kot" has four. Each must come out as a single text
  // at x1, unchanged.
  for (const char* text : {"Ala ma", "Ala ma kota a kot"}) {
    device.engine.texts.clear();
    field(text, row("ZMIENNA_Szczegolne1_STR2_DATA_EDIT", 100, 200, 700, 240, 12, 3));
    ASSERT_EQ(texts().size(), 1u) << text;
    EXPECT_EQ(texts()[0].text, text);
    EXPECT_EQ(texts()[0].baseline.x(), 100) << text;
  }
}

// With striking on, an empty field gets one horizontal line across x1..x2: at y 230 with dots, at
// y 225 without. With striking off, it gets no line, whatever the dots option. No text is drawn in
// any case.
TEST_F(FieldDrawingTest, AnEmptyFieldGetsItsLineOnlyWithStrikingOn) {
  struct Case {
    bool strike, noDots;
    std::optional<int> y;
  };
  for (const Case c : {Case{true, false, 230}, Case{true, true, 225}, Case{false, false, {}}, Case{false, true, {}}}) {
    device.engine.lines.clear();
    device.engine.texts.clear();
    strike = c.strike;
    noDots = c.noDots;
    field("", row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240));
    EXPECT_TRUE(texts().empty());
    if (!c.y) {
      EXPECT_TRUE(device.engine.lines.empty());
      continue;
    }
    ASSERT_EQ(device.engine.lines.size(), 1u);
    EXPECT_EQ(device.engine.lines[0].line, QLineF(100, *c.y, 300, *c.y)) << c.noDots;
  }
}

// Dots start at x1 = 100 and stand 6 units apart while they are still left of x2. So x2 = 130
// gives 100 through 124, five dots, with 130 itself excluded. An x2 at or before x1 gives none.
// The dot text's top sits 14 units above y2, in a 14-point font.
TEST_F(FieldDrawingTest, DotsEverySixUnitsFromTheLeftEdgeWhileLeftOfTheRightEdge) {
  const std::pair<int, std::vector<qreal>> cases[] = {{130, {100, 106, 112, 118, 124}}, {100, {}}, {90, {}}};
  for (const auto& [x2, xs] : cases) {
    device.engine.texts.clear();
    vFunDrawDottedLine(&ds, row("Kropki_STR1_LINIA_Z_KROPEK", 100, 270, x2, 300), canvas.get(), 1,
                       "Kropki_STR1_LINIA_Z_KROPEK");
    // Where each dot stands: the dots of one text stand apart by the advance
    // of a dot and the font's letter spacing.
    std::vector<qreal> drawn;
    // A run of dots can be drawn as one text. Each dot's position is rebuilt from the text's start
    // plus k steps, a step being the dot's advance without letter spacing plus the font's letter
    // spacing.
    for (const TDrawnText& t : texts()) {
      EXPECT_EQ(t.text, QString(t.text.size(), QLatin1Char('.')));
      EXPECT_NEAR(t.top(), 300 - 14, 0.01);
      EXPECT_EQ(t.font.pixelSize(), iFunFontPixels(14));
      QFont unspaced = t.font;
      unspaced.setLetterSpacing(QFont::AbsoluteSpacing, 0);
      const qreal step = QFontMetricsF(unspaced, &device).horizontalAdvance(QLatin1Char('.')) + t.font.letterSpacing();
      for (qsizetype k = 0; k < t.text.size(); ++k) drawn.push_back(t.baseline.x() + static_cast<qreal>(k) * step);
    }
    ASSERT_EQ(drawn.size(), xs.size()) << x2;
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(drawn[k], xs[k], 1e-6) << x2;
  }
}

// A 10-point bold, underlined field is drawn first. After the dotted line, the canvas must be back
// to that field's family and size, with bold, underline and letter spacing off.
TEST_F(FieldDrawingTest, TheDottedLineLeavesThePlainStyleAndTheSizeItFound) {
  TCalibRecord styled = row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240, 10);
  styled.font_style_bold = styled.font_style_underline = 1;
  field("x", styled);
  vFunDrawDottedLine(&ds, row("K_STR1_LINIA_Z_KROPEK", 100, 270, 130, 300), canvas.get(), 1, "K");
  EXPECT_FALSE(canvas->font().bold());
  EXPECT_FALSE(canvas->font().underline());
  EXPECT_EQ(canvas->font().pixelSize(), iFunFontPixels(10));
  EXPECT_EQ(canvas->font().family(), "Times New Roman");
  EXPECT_EQ(canvas->font().letterSpacing(), 0);
}

// Any nonzero flag, such as 5 or -1, turns its style on. Styles persist on the canvas, so the
// closing all-zero case proves that each flag is also turned off again.
TEST_F(FieldDrawingTest, TheFourStyleFlagsSetTheFontAndStayForTheNextField) {
  struct Case {
    int bold, italic, underline, strike;
  };
  for (const Case c : {Case{1, 0, 0, 0}, Case{0, 5, 0, 0}, Case{0, 0, 1, 0}, Case{0, 0, 0, -1}, Case{1, 1, 1, 1},
                       Case{0, 0, 0, 0}}) {
    TCalibRecord r = row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240);
    r.font_style_bold = c.bold;
    r.font_style_italic = c.italic;
    r.font_style_underline = c.underline;
    r.font_style_strike = c.strike;
    vFunSetFontStyle(&ds, canvas.get(), r);
    const QFont f = canvas->font();
    EXPECT_EQ(f.bold(), c.bold != 0);
    EXPECT_EQ(f.italic(), c.italic != 0);
    EXPECT_EQ(f.underline(), c.underline != 0);
    EXPECT_EQ(f.strikeOut(), c.strike != 0);
  }
}

// 18 points gives 18 × 96 / 72 = 24 pixels. A size of 0 ignores that 24 and takes the canvas's
// default font: 8 points, which is 10.67 rounded to 11. A negative size is a cell height: -18 asks
// for ascent plus descent of about 24, so the font's pixel size ends up below 24.
TEST_F(FieldDrawingTest, ASizeOfNoPointsIsTheDefaultHeightAndANegativeOneIsTheCellHeight) {
  field("a", row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240, 18));
  const int eighteen = canvas->font().pixelSize();
  EXPECT_EQ(eighteen, 24);
  // Not the size of the row before: the canvas's default font, 8 points.
  field("b", row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240, 0));
  EXPECT_EQ(canvas->font().pixelSize(), 11);
  ASSERT_EQ(words().size(), 2u);
  EXPECT_EQ(words()[1].font.pixelSize(), 11);
  field("a", row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240, 18));
  field("c", row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240, -18));
  const QFontMetricsF cell(canvas->font(), canvas->device());
  EXPECT_NEAR(cell.ascent() + cell.descent(), 24, 1.5);
  EXPECT_LT(canvas->font().pixelSize(), eighteen);
  EXPECT_EQ(words().size(), 4u);
}

// Twenty W's centred in an 80-unit field overflow both of its ends. A real image is used because
// clipping only shows in pixels: with clipping off, ink spills to both sides; with it on, ink
// stays within 400..480.
TEST_F(FieldDrawingTest, ClippingCutsBothEndsOfAWideCentredTextOnlyWhenAskedFor) {
  for (bool on : {false, true}) {
    clip = on;
    QImage page(885, 1314, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      QPainter p(&page);
      vFunDrawDataField(&ds, "WWWWWWWWWWWWWWWWWWWW", row("ZMIENNA_X_STR1_DATA_EDIT", 400, 200, 480, 240, 12, 1), &p,
                        1, "ZMIENNA_X_STR1_DATA_EDIT");
    }
    auto inkBetween = [&](int left, int right) {
      for (int y = 200; y < 240; ++y)
        for (int x = left; x < right; ++x)
          if (qGray(page.pixel(x, y)) < 128) return true;
      return false;
    };
    EXPECT_TRUE(inkBetween(400, 480));
    EXPECT_EQ(inkBetween(300, 400), !on);
    EXPECT_EQ(inkBetween(480, 580), !on);
  }
}

// The selection contains the component name "ZMIENNA_Szczegolne1_DATA_MEMO" passed for both memo
// rows, so both rows are outlined. The third field's name is not in the selection, so it gets no
// outline. Each outline also shows page 1 and scrolls the preview to the positions listed.
// Afterwards the pen is back to black.
TEST_F(FieldDrawingTest, CalibrationOutlinesEveryFieldWhoseNameTheSelectionContains) {
  ds.bCalibMode = true;
  selection = "ZMIENNA_Szczegolne1_DATA_MEMO02";
  vFunDrawDataField(&ds, "pierwsza", row("ZMIENNA_Szczegolne1_DATA_MEMO01", 100, 200, 500, 240), canvas.get(), 1,
                    "ZMIENNA_Szczegolne1_DATA_MEMO");
  vFunDrawDataField(&ds, "", row("ZMIENNA_Szczegolne1_DATA_MEMO02", 100, 240, 500, 280), canvas.get(), 1,
                    "ZMIENNA_Szczegolne1_DATA_MEMO");
  field("inna", row("ZMIENNA_Inne_DATA_EDIT", 100, 300, 500, 340));
  const std::vector<QRectF> red = redOutlines();
  ASSERT_EQ(red.size(), 2u);
  EXPECT_EQ(red[0].bottom(), 240);
  EXPECT_NEAR(red[0].top(), texts()[0].top(), 0.5);  // a text field: from its cell's top
  EXPECT_EQ(red[1], outline(100, 240, 500, 280));  // an empty field: from its top edge
  EXPECT_EQ(shownPages, (std::vector<int> {1, 1}));
  EXPECT_EQ(scrolls, (std::vector<std::pair<int, bool>> {{160, true}, {186, true}}));
  EXPECT_EQ(canvas->pen().color(), QColor(Qt::black));
}

// For a field 201 units tall, only its bottom 20 units (281..301) are outlined. The preview
// scrolls to 150, half of 301 rounded down, on page 2.
TEST_F(FieldDrawingTest, ATallSelectedFieldIsOutlinedAlongItsBottomAndScrolledToHalfItsBottom) {
  ds.bCalibMode = true;
  selection = "ZMIENNA_Uwagi_STR2_DATA_EDIT";
  field("", row("ZMIENNA_Uwagi_STR2_DATA_EDIT", 100, 100, 500, 301), 2);
  EXPECT_EQ(redOutlines(), (std::vector<QRectF> {outline(100, 281, 500, 301)}));
  EXPECT_EQ(shownPages, (std::vector<int> {2}));
  EXPECT_EQ(scrolls, (std::vector<std::pair<int, bool>> {{150, true}}));
}

// These objects are outlined only when the selection equals their name. "…KROPEK2" contains the
// dotted line's name yet matches nothing, and "GRAFIKA" is contained in both mark names yet
// matches neither. The dotted line's outline spans 5 units either side of y2 = 300.
TEST_F(FieldDrawingTest, DottedLinesFramesAndMarksAreOutlinedOnlyWhenSelectedByTheirWholeName) {
  ds.bCalibMode = true;
  const TCalibRecord dots = row("Kropki_STR2_LINIA_Z_KROPEK", 100, 270, 400, 300);
  const TCalibRecord frame = row("GRAFIKA: RAMKA", 50, 60, 800, 900);
  const TCalibRecord eagle = row("GRAFIKA: ORZELEK", 393, 84, 493, 194);
  struct Case {
    std::string selection;
    std::vector<QRectF> red;
  };
  const Case cases[] = {
      {"Kropki_STR2_LINIA_Z_KROPEK", {outline(100, 295, 400, 305)}},
      {"Kropki_STR2_LINIA_Z_KROPEK2", {}},
      {"GRAFIKA: RAMKA", {outline(50, 60, 800, 900)}},
      {"GRAFIKA: ORZELEK", {outline(393, 84, 493, 194)}},
      {"GRAFIKA", {}},
  };
  for (const Case& c : cases) {
    device.engine.rects.clear();
    selection = c.selection;
    vFunDrawDottedLine(&ds, dots, canvas.get(), 2, dots.name);
    vFunDrawFrame(&ds, canvas.get(), frame);
    vFunGraphicDrawMark(&ds, 0, eagle, canvas.get(), eagle.name);
    EXPECT_EQ(redOutlines(), c.red) << c.selection;
  }
}

// With the store's bCalibMode left unset, a selected field gets no outline and no scroll.
TEST_F(FieldDrawingTest, NothingIsOutlinedOutsideCalibration) {
  selection = "ZMIENNA_X_STR1_DATA_EDIT";
  field("x", row("ZMIENNA_X_STR1_DATA_EDIT", 100, 200, 300, 240));
  EXPECT_TRUE(redOutlines().empty());
  EXPECT_TRUE(scrolls.empty());
}

// The frame is drawn with a one-unit pen. The wider pen the canvas held before must be back in
// place afterwards.
TEST_F(FieldDrawingTest, AFrameIsTheOutlineOfItsRectangleInAPenOfOneUnitRestoredAfterwards) {
  QPen wide = canvas->pen();
  wide.setWidth(3);
  canvas->setPen(wide);
  vFunDrawFrame(&ds, canvas.get(), row("GRAFIKA: RAMKA", 50, 60, 800, 900));
  ASSERT_EQ(device.engine.rects.size(), 1u);
  EXPECT_EQ(device.engine.rects[0].rect, outline(50, 60, 800, 900));
  EXPECT_EQ(canvas->pen().width(), 3);
}

// The marks read their pictures from the data folder.
class MarkTest : public FieldDrawingTest {
 protected:
  // Ships the program folder into the temporary folders. The store must then find its data folder,
  // whose grafika subfolder holds the mark pictures. The scripted dialogs record every message box
  // instead of showing it.
  TempFolders dirs;
  TScriptedDialogs script;
  void SetUp() override {
    FieldDrawingTest::SetUp();
    dirs.shipProgramFolder();
    ASSERT_TRUE(bFunCheckFilesDir(&ds));
  }
};

// On screen, neither mark draws anything. For the printer, the eagle is drawn as paths and the
// stamp as a picture filling its rectangle, plus "m.p." in 16-pixel type. That text is centred at
// (443, 1128), the middle of 391..495 and 1076..1180.
TEST_F(MarkTest, TheEagleAndTheStampAreDrawnIntoTheirRectanglesOnlyForThePrinter) {
  const TCalibRecord eagle = row("GRAFIKA: ORZELEK", 393, 84, 493, 194);
  const TCalibRecord stamp = row("GRAFIKA: PIECZATKA", 391, 1076, 495, 1180);
  for (bool printing : {false, true}) {
    print = printing;
    vFunGraphicDrawMark(&ds, 0, eagle, canvas.get(), eagle.name);
    vFunGraphicDrawMark(&ds, 1, stamp, canvas.get(), stamp.name);
    if (!printing) {
      EXPECT_EQ(device.engine.paths, 0);
      EXPECT_TRUE(device.engine.pictures.empty());
      EXPECT_TRUE(texts().empty());
      continue;
    }
    EXPECT_GT(device.engine.paths, 10);
    EXPECT_EQ(device.engine.pictures, (std::vector<QRectF> {outline(391, 1076, 495, 1180)}));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "m.p.");
    EXPECT_EQ(texts()[0].font.pixelSize(), 16);
    EXPECT_NEAR((texts()[0].baseline.x() + texts()[0].right()) / 2, 443, 1);
    EXPECT_NEAR((texts()[0].top() + texts()[0].bottom()) / 2, 1128, 1);
  }
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(MarkTest, AMissingPictureIsReportedLoggedAndNotDrawn) {
  print = true;
  // Deletes the stamp's picture, so drawing the stamp finds no file.
  std::filesystem::remove(cp1250ToUtf8(dirs.data()) + "/grafika/m_p.bmp");
  vFunGraphicDrawMark(&ds, 1, row("GRAFIKA: PIECZATKA", 391, 1076, 495, 1180), canvas.get(), "GRAFIKA: PIECZATKA");
  // The same text must appear in the error box and in the store's error stream, and the log's last
  // entry must name the drawing function.
  const std::string text = "Plik nie istnieje.\n\n" + dirs.data() + "/grafika/m_p.bmp";
  EXPECT_EQ(script.boxes, (std::vector<TShownBox> {{text, cp1250("Bład"), MB_OK | MB_ICONSTOP}}));
  EXPECT_EQ(ds.ErrorStream.str(), text);
  EXPECT_TRUE(device.engine.pictures.empty());
  EXPECT_TRUE(texts().empty());
  std::vector<TLogRecord> log;
  ASSERT_TRUE(bFunSqlGetLogsData(&ds, log));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().fun, "vFunGraphicDrawMark()");
}

}  // namespace
