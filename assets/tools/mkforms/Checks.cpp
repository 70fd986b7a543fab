// The checks of a form against its layouts, lists, the dialogs it copies
// from, the pages it copies into and the names the code looks up; the places
// of its components.
#include "Description.h"
#include "forms/ComponentNames.h"
#include "platform/Cp1250.h"

#include <algorithm>
#include <sstream>

namespace mkforms {

namespace {

// Compares a std::string with each item, so lists of const char* work as well as lists of strings.
bool among(const std::string& name, const auto& list) {
  return std::any_of(std::begin(list), std::end(list), [&](const auto& item) { return name == item; });
}
bool isStudentDataField(const std::string& name) { return among(name, names::kStudentDataFields); }

// "10, 20,100,30" gives {10, 20, 100, 30} after each cell is trimmed. "1,2,3" fails on the count
// and "0,0,0,5" on the width; a negative x or y is accepted.
Rect parseRect(const std::string& text, const std::string& where) {
  std::vector<int> n;
  std::stringstream split(text);
  for (std::string cell; std::getline(split, cell, ',');) n.push_back(wholeNumber(trimmed(cell), where));
  if (n.size() != 4 || n[2] <= 0 || n[3] <= 0) fail(where, "at=x,y,w,h with a positive width and height expected");
  return {n[0], n[1], n[2], n[3], true};
}

// Edges that only touch do not overlap: a box at x 0 with width 10 and one at x 10 give 10 < 10,
// which is false.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The attributes name=value each kind takes (its flags: TARVEK_SPEC_FLAGS).
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"edit", {"max", "sample", "new", "text", "at"}},
    {"combo", {"max", "list", "sample", "new", "at"}},
    {"memo", {"lines", "sample", "at"}},
    {"label", {"size", "font", "at"}},
    {"dots", {"at"}},
    {"button", {"at"}},
    {"pick", {"list", "at"}},
    {"check", {"at"}},
    {"plabel", {"at"}},
};

// namedAt: the "layout" statement, where a missing file is told.
const std::vector<TLayoutRow>& layoutOf(Layouts& cache, const fs::path& dir, const std::string& table,
                                        const std::string& namedAt) {
  // Keyed by table name, so each file dir/table.csv is read only once for all the forms that share
  // the cache.
  auto it = cache.find(table);
  if (it == cache.end()) it = cache.emplace(table, readLayout(dir / (table + ".csv"), namedAt)).first;
  return it->second;
}

// The name of a page's cell in a column: the suffix goes before "_DATA_".
std::string withSuffix(const std::string& name, const std::string& suffix) {
  // "X_DATA_EDIT" with the suffix "_2" becomes "X_2_DATA_EDIT".
  std::string out = name;
  return out.insert(out.find("_DATA_"), suffix);
}

}  // namespace

// Returns the components that passed their checks, each with its list items and place. Faults are
// raised through fail inside attempt, per component and per row, so one bad entry leaves the
// others checked.
std::vector<Checked> check(const Form& form, const Lists& lists, Layouts& cache, const fs::path& layoutDir) {
  std::vector<Checked> out;
  std::map<std::string, std::string> names;  // lower-cased -> where
  std::vector<const std::vector<TLayoutRow>*> layouts;
  // Every layout read (each fault told); without them all, the checks
  // against them would only tell follow-on faults.
  bool readable = true;
  for (std::size_t l = 0; l < form.layouts.size(); ++l)
    readable = attempt([&] { layouts.push_back(&layoutOf(cache, layoutDir, form.layouts[l], form.layoutsWhere[l])); }) &&
               readable;
  if (!readable) return out;

  for (const Component& c : form.components) attempt([&] {
    // Names are keyed lower-cased, so "Ab" and "aB" clash; it->second is where the first of them
    // was given.
    const auto [it, fresh] = names.emplace(lower(c.name), c.where);
    if (!fresh) fail(c.where, "\"" + c.name + "\" is named twice (letter case aside; see " + it->second + ")");
    for (const auto& [key, word] : c.attrs)
      if (isFlag(key) ? !flagFits(key, c.kind) : !kAllowed.at(c.kind).count(key))
        fail(c.where, "a " + c.kind + " takes no \"" + key + "\"");
    // These three must be whole numbers of 0 or more.
    for (const char* key : {"max", "lines", "size"})
      if (c.attrs.count(key) && wholeNumber(c.attrs.at(key).value, c.where) < 0)
        fail(c.where, std::string(key) + "= takes 0 or more");
    // The name says what the protocol does with a component: it must agree
    // with its kind.
    const bool edit = has(c.name, "_DATA_EDIT"), combo = has(c.name, "_DATA_COMBOBOX"),
               memo = has(c.name, "_DATA_MEMO"), label = has(c.name, "_DATA_LABEL");
    // An edit may carry _DATA_EDIT or _DATA_COMBOBOX, but a combo only _DATA_COMBOBOX: a combo
    // named "X_DATA_EDIT" fails. Kinds other than these four may carry none of the markers.
    const bool agrees = c.kind == "edit"    ? (edit || combo) && !memo
                        : c.kind == "combo" ? combo && !memo
                        : c.kind == "memo"  ? memo && !edit && !combo
                        : c.kind == "label" ? label && !edit && !combo && !memo
                                            : !edit && !combo && !memo && !label;
    if (!agrees) fail(c.where, "the name \"" + c.name + "\" does not fit a " + c.kind);
    if ((c.kind == "label" || c.kind == "button" || c.kind == "check" || c.kind == "plabel") && !c.hasText)
      fail(c.where, "a " + c.kind + " needs its text");
    Checked k;
    k.c = c;
    if (c.attrs.count("list")) {
      k.listName = c.attrs.at("list").value;
      // The certificate list is kept per class, under the same "name/class" key that
      // makeCertificateLists writes, so that function must have filled lists before this check
      // finds it.
      if (k.listName == kCertificateList) k.listName += "/" + form.className;
      const auto list = lists.find(k.listName);
      // A missing certificate list gets its own message before the general one.
      if (list == lists.end() && c.attrs.at("list").value == kCertificateList)
        fail(c.where, "no certificate fills " + form.className + " (\"sheet page " + form.className +
                          "\"): its list " + kCertificateList + " would be empty");
      if (list == lists.end()) fail(c.where, "no list \"" + k.listName + "\"");
      k.items = &list->second;
    } else if (c.kind == "combo" || c.kind == "pick") {
      fail(c.where, "a " + c.kind + " needs list=");
    }
    if (c.attrs.count("at")) k.at = parseRect(c.attrs.at("at").value, c.where);
    // The first layout places what it prints.
    Rect printed;
    if (!layouts.empty()) {
      const std::string name = cp1250FromUtf8(c.name);
      for (const TLayoutRow& r : *layouts.front()) {
        // A memo's rows carry two more characters, the line's digits, so memo "M" matches "M01"
        // and "M02". Names are compared in Windows-1250, the encoding of the layout rows.
        const bool mine = c.kind == "memo" ? r.name.size() == name.size() + 2 && r.name.compare(0, name.size(), name) == 0
                                           : r.name == name;
        if (!mine) continue;
        // Layout rows give corners; the box needs width and height, e.g. x1 10 and x2 30 give a
        // width of 20.
        const Rect row {r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, true};
        if (!printed.given) {
          printed = row;
        } else {
          // All matching rows merge into one bounding box: (10,10,20,5) and (10,20,20,5) give
          // (10,10,20,15).
          const int right = std::max(printed.x + printed.w, row.x + row.w), bottom = std::max(printed.y + printed.h, row.y + row.h);
          printed.x = std::min(printed.x, row.x);
          printed.y = std::min(printed.y, row.y);
          printed.w = right - printed.x;
          printed.h = bottom - printed.y;
        }
      }
    }
    // A value kind must be printed somewhere in the first layout unless it says noprint.
    if (isValueKind(c.kind) && !layouts.empty() && !printed.given && !c.attrs.count("noprint"))
      fail(c.where, "\"" + c.name + "\" has no row in the layout " + form.layouts.front() +
                        " (say noprint if nothing prints it)");
    // A place given on screen must still overlap the place the layout prints it.
    if (k.at.given && printed.given && !overlap(k.at, printed))
      fail(c.where, "\"" + c.name + "\" lies on screen away from its place in the layout " + form.layouts.front());
    // Without at=, the printed box serves as the screen place.
    if (!k.at.given) k.at = printed;
    if (!k.at.given) fail(c.where, "\"" + c.name + "\" needs a place: at=x,y,w,h");
    out.push_back(k);
  });
  // Every row of the form's layouts that draws a component names one of it.
  for (std::size_t l = 0; l < layouts.size(); ++l)
    for (const TLayoutRow& r : *layouts[l]) {
      // Only rows with "_DATA_" draw components; the other rows are not matched.
      if (!has(r.name, "_DATA_")) continue;
      std::string name = r.name;
      if (has(name, "_DATA_MEMO")) {
        if (name.size() < 2) fail(r.where, "a memo row ends in the line's two digits");
        // Drops the memo line's two digits so the row matches the memo's own name.
        name.resize(name.size() - 2);
      }
      const bool found = std::any_of(form.components.begin(), form.components.end(),
                                     [&](const Component& c) { return cp1250FromUtf8(c.name) == name; });
      // Each row naming no component is told on its own, and the loop goes on.
      if (!found) attempt([&] { fail(r.where, "the row \"" + cp1250ToUtf8(r.name) + "\" names no component of " + form.className); });
    }
  for (const Pair& p : form.pairs) attempt([&] {
    const bool field = std::any_of(form.components.begin(), form.components.end(),
                                   [&](const Component& c) { return c.name == p.field && isValueKind(c.kind); });
    if (!field) fail(p.where, "\"" + p.field + "\" is no value field of the form");
  });
  for (const Personal& p : form.personal) attempt([&] {
    const bool field = std::any_of(form.components.begin(), form.components.end(),
                                   [&](const Component& c) { return c.name == p.field && isValueKind(c.kind); });
    if (!field) fail(p.where, "\"" + p.field + "\" is no value field of the form");
    // Component and year tokens must name fields of the student-data dialog.
    for (const PersonalToken& t : p.tokens)
      if ((t.kind == PersonalToken::Component || t.kind == PersonalToken::Year) && !isStudentDataField(t.text))
        fail(p.where, "the student-data dialog has no \"" + t.text + "\"");
  });
  for (const SheetStep& step : form.sheetSteps) attempt([&] {
    for (const std::string& source : step.sources) {
      const bool field = std::any_of(form.components.begin(), form.components.end(),
                                     [&](const Component& c) { return c.name == source && isValueKind(c.kind); });
      if (!field) fail(step.where, "\"" + source + "\" is no value field of " + form.className);
    }
    if (step.label && !form.sheetLabel) fail(step.where, "@label without a \"sheet label\"");
  });
  // The steps and the pages come together: both are given or neither is.
  if (form.sheetSteps.empty() != form.sheetPages.empty())
    fail(form.where, "the copy into a class page needs both its pages and its table");
  return out;
}

// Builds, for each class page, the list of texts of the certificates that fill it, by their sheet
// item number, and stores it under the certificate list's name joined with the page class by "/".
void makeCertificateLists(const std::map<std::string, Form>& all, Lists& lists) {
  struct Offer {
    const Form* certificate;
    const SheetPage* page;
  };
  std::map<std::string, std::map<int, std::vector<Offer>>> pages;  // page class -> item -> certificates
  for (const auto& entry : all) {
    const std::string& className = entry.first;
    const Form& form = entry.second;
    // A sheet item only places a certificate in a page's list, so it is pointless without pages.
    if (form.sheetItem > 0 && form.sheetPages.empty())
      attempt([&] { fail(form.sheetItemWhere, className + " fills no class page: its \"sheet item\" is in no list"); });
    for (const SheetPage& page : form.sheetPages) {
      if (form.sheetItem == 0) {
        attempt([&] {
          fail(form.where, className + " fills " + page.pageClass +
                              " but says not which item of its certificate list it is (sheet item N \"text\")");
        });
        continue;
      }
      // The inner map is ordered by item, so rbegin below gives the highest item; each entry in it
      // holds at least one offer.
      pages[page.pageClass][form.sheetItem].push_back({&form, &page});
    }
  }
  for (const auto& entry : pages) {
    const std::string& pageClass = entry.first;
    const auto& items = entry.second;
    std::vector<std::string> texts;
    // Items must run 1, 2, ... without a gap. With items {1, 3}, item 2 is told on the certificate
    // of item 3, found by upper_bound, and the list holds only the texts of 1 and 3.
    for (int item = 1; item <= items.rbegin()->first; ++item) {
      const auto offers = items.find(item);
      if (offers == items.end()) {
        const Offer& next = items.upper_bound(item)->second.front();
        attempt([&] {
          fail(next.certificate->sheetItemWhere, "the item " + std::to_string(item) + " of the certificate list of " +
                                                     pageClass + " names no certificate (items count 1, 2, ... without a gap)");
        });
        continue;
      }
      // A second claim on an item is told on the second certificate, pointing at the first, whose
      // text is kept.
      if (offers->second.size() > 1)
        attempt([&] {
          fail(offers->second[1].certificate->sheetItemWhere,
               "the item " + std::to_string(item) + " of the certificate list of " + pageClass + " is taken by " +
                   offers->second[0].certificate->className + " (" + offers->second[0].certificate->sheetItemWhere + ")");
        });
      texts.push_back(offers->second.front().certificate->sheetItemText);
    }
    // Replaces any list of the same name.
    lists[kCertificateList + "/" + pageClass] = texts;
  }
}

// The panel components the code looks up by name (forms/ComponentNames.h):
// a form whose description gives what they serve has them.
void checkPanel(const Form& form, TDocKind kind, const std::vector<Checked>& parts,
                const std::map<std::string, Form>& all) {
  // The first component of the wanted kind whose name is in the list, or null.
  auto find = [&](const auto& list, const char* kindWanted) -> const Checked* {
    for (const Checked& k : parts)
      if (k.c.kind == kindWanted && among(k.c.name, list)) return &k;
    return nullptr;
  };
  auto need = [&](const auto& list, const char* kindWanted, const std::string& why) {
    if (find(list, kindWanted)) return;
    std::string wanted;
    // Lists the alternatives for the message, e.g. "A or B".
    for (const char* name : list) wanted += (wanted.empty() ? "" : " or ") + std::string(name);
    fail(form.where, form.className + " " + why + ": it needs the " + kindWanted + " " + wanted);
  };
  // The print of one column: the list's item N prints the kind after the
  // page's own by N + 1, which must be the form's layout N + 2.
  const char* const printButton[] = {names::kColumnPrintButton};
  // With the page's kind K and a list of two items, item 1 must match kind K + 1 and the second
  // layout (index 1), and item 2 kind K + 2 and the third layout; the message counts layouts from
  // 1.
  if (const Checked* list = find(names::kColumnPrintLists, "pick")) {
    need(printButton, "button", "prints a column");
    const int items = static_cast<int>(list->items->size());
    for (int i = 0; i < items; ++i) {
      const auto column = optFunDocKind(kind + 1 + i);
      const std::size_t layout = static_cast<std::size_t>(i) + 1;
      if (!column || layout >= form.layouts.size() || form.layouts[layout] != column->table)
        fail(list->c.where, "the column print's item " + std::to_string(i + 1) + " (\"" + (*list->items)[static_cast<std::size_t>(i)] +
                                "\") has no layout of one column: the " + std::to_string(layout + 1) +
                                ". layout must be " + (column ? column->table : "a kind after the page's"));
    }
  } else if (form.layouts.size() > 1) {
    need(names::kColumnPrintLists, "pick", "has layouts of single columns");
  } else if (find(printButton, "button")) {
    need(names::kColumnPrintLists, "pick", "has the column print's button");
  }
  // A class page that certificates copy into: the certificate list and the
  // load button; the column list when a copy fills more than one column; the
  // subject-name box when a copy writes them.
  bool filled = false, columns = false, subjectNames = false;
  // The needs of a class page come from every form that copies into it.
  for (const auto& [className, other] : all)
    for (const SheetPage& page : other.sheetPages)
      if (page.pageClass == form.className) {
        filled = true;
        columns = columns || page.columns.size() > 1;
        subjectNames = subjectNames || page.names;
      }
  if (filled) {
    need(names::kSourceLists, "pick", "is filled from certificates");
    // The source list's name must begin with the certificate list's name, since check extends that
    // name with "/" and the class.
    if (const Checked* sources = find(names::kSourceLists, "pick"); sources->listName.rfind(kCertificateList, 0) != 0)
      fail(sources->c.where, "the certificate list of a class page names its certificates: list=" + kCertificateList);
    need(names::kLoadButtons, "button", "is filled from certificates");
    if (columns) need(names::kColumnLists, "pick", "is filled column by column");
    const char* const check[] = {names::kSubjectNamesCheck};
    if (subjectNames) need(check, "check", "takes the subject names");
  }
  // A form that takes school fields from the template: the button that does it.
  if (std::any_of(form.pairs.begin(), form.pairs.end(), [](const Pair& p) { return p.fill; }))
    need(names::kSchoolDataButtons, "button", "fills fields from the school template");
}

// Every cell the copy writes is a value field of its kind on every page and
// column it handles.
void checkSheetTargets(const Form& form, const std::map<std::string, Form>& all) {
  // Each page the form copies into must be described, and each cell a step writes must exist
  // there.
  for (const SheetPage& page : form.sheetPages) {
    const auto target = all.find(page.pageClass);
    if (target == all.end()) fail(page.where, "no description of the page " + page.pageClass);
    for (const SheetStep& step : form.sheetSteps) {
      // A name step applies only to pages that take subject names.
      if (step.kind == "name" && !page.names) continue;
      std::vector<std::string> names;
      // A name step writes its target as it stands; any other step writes one cell per column of
      // the page, its suffix inserted before "_DATA_".
      if (step.kind == "name") names.push_back(step.target);
      else
        for (const auto& [column, suffix] : page.columns) names.push_back(withSuffix(step.target, suffix));
      for (const std::string& name : names) {
        const bool found = std::any_of(target->second.components.begin(), target->second.components.end(),
                                       [&](const Component& c) {
                                         // A "lines" step needs a memo; every other step needs an
                                         // edit or a combo.
                                         return c.name == name && (step.kind == "lines" ? c.kind == "memo"
                                                                                         : c.kind == "edit" || c.kind == "combo");
                                       });
        if (!found)
          fail(step.where, page.pageClass + " has no " + (step.kind == "lines" ? "multi-line field" : "edit or list") +
                               " \"" + name + "\" (" + form.className + ", " + page.where + ")");
      }
    }
  }
}

}  // namespace mkforms
