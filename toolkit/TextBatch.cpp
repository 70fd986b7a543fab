/*
 * Setters never touch a component: each records what it will show in one TPending entry, made when
 * the component is first named, and at_ maps the component to that entry's place in pending_.
 * strFunText reads that held state before the live one, so later code sees texts not yet
 * committed. vFunCommit then goes through the entries in order, writes only components whose live
 * state differs, and empties both containers. TScope makes a batch the active one for the whole
 * program and restores the previous one when it ends, so scopes nest.
 */
#include "toolkit/TextBatch.h"

#include "platform/Cp1250.h"
#include "toolkit/Components.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Text crosses this interface as Windows-1250 bytes; qt turns it into a QString via UTF-8 and cp
// goes the other way.
QString qt(const std::string& text) { return QString::fromStdString(cp1250ToUtf8(text)); }
std::string cp(const QString& text) { return cp1250FromUtf8(text.toStdString()); }

// Whether setText(text) would leave the edit other than it is.
bool editDiffers(const QLineEdit* edit, const QString& text) {
  // The state setText leaves is the text with the cursor at its end, nothing selected, no undo or
  // redo, not modified; any difference forces the write so that these are reset too.
  const QString shown = edit->text();
  return shown != text || edit->cursorPosition() != shown.size() || edit->isModified() ||
         edit->hasSelectedText() || edit->isUndoAvailable() || edit->isRedoAvailable();
}

// Whether setPlainText(text) would leave the memo other than it is.
bool memoDiffers(const QPlainTextEdit* memo, const QString& text) {
  // setPlainText leaves the cursor at 0, both scroll bars at 0, no selection, no undo or redo and
  // no modification; any difference forces the write.
  const QTextDocument* document = memo->document();
  const QTextCursor cursor = memo->textCursor();
  return memo->toPlainText() != text || document->isUndoAvailable() || document->isRedoAvailable() ||
         document->isModified() || cursor.position() != 0 || cursor.hasSelection() ||
         memo->verticalScrollBar()->value() != 0 || memo->horizontalScrollBar()->value() != 0;
}

}  // namespace

// A fixed list gives its index, an editable list its current text; any other kind leaves the empty
// state (index -1).
TTextBatch::TState TTextBatch::stateOf(const QObject* component) {
  TState state;
  if (auto* combo = qobject_cast<const QComboBox*>(component); combo && !combo->isEditable())
    state.index = combo->currentIndex();
  else if (combo)
    state.text = combo->currentText();
  else if (auto* edit = qobject_cast<const QLineEdit*>(component))
    state.text = edit->text();
  else if (auto* label = qobject_cast<const QLabel*>(component))
    state.text = label->text();
  else if (auto* memo = qobject_cast<const QPlainTextEdit*>(component))
    state.text = memo->toPlainText();
  return state;
}

// The kind recorded when the component was first named stays the kind for the whole batch.
TComponentKind TTextBatch::kindFun(const QObject* component) const {
  const auto found = at_.find(component);
  return found != at_.end() ? pending_[found->second].kind : kindOf(component);
}

// The new entry's index in at_ is its position in pending_, which is also its place in the commit
// order.
TTextBatch::TPending& TTextBatch::pending(QObject* component, TComponentKind kind) {
  if (const auto found = at_.find(component); found != at_.end()) return pending_[found->second];
  at_.emplace(component, pending_.size());
  // Every setter gives the part of the state its kind shows at once, so what
  // the component shows now is never read here (a cleared holder names
  // every field of it).
  return pending_.emplace_back(TPending {component, kind, {}});
}

namespace {
TTextBatch* gActive = nullptr;
}

// The previous active batch is kept so that the destructor can give it back when this scope ends.
TTextBatch::TScope::TScope(TTextBatch& batch) : outer_(gActive) { gActive = &batch; }
TTextBatch::TScope::~TScope() { gActive = outer_; }
TTextBatch* TTextBatch::batchFunActive() { return gActive; }

std::string TTextBatch::strFunTextOf(const QObject* component, TComponentKind kind, const TState& state) {
  switch (kind) {
    case TComponentKind::ComboBox: {
      const auto* combo = static_cast<const QComboBox*>(component);
      // A fixed list with index -1 reads as empty text.
      if (!combo->isEditable()) return state.index >= 0 ? cp(combo->itemText(state.index)) : std::string();
      return cp(state.text);
    }
    case TComponentKind::Memo: {
      QString text = state.text;
      // Example: a held "a\nb" reads as "a\r\nb".
      return cp(text.replace('\n', QStringLiteral("\r\n")));
    }
    case TComponentKind::Edit:
    case TComponentKind::Label: return cp(state.text);
    case TComponentKind::Other: break;
  }
  return {};
}

std::string TTextBatch::strFunText(const QObject* component) const {
  const auto found = at_.find(component);
  if (found == at_.end()) return strFunTextOf(component, kindOf(component), stateOf(component));
  const TPending& p = pending_[found->second];
  return strFunTextOf(component, p.kind, p.state);
}

void TTextBatch::vFunSetText(QObject* component, const std::string& text) {
  const TComponentKind kind = kindFun(component);
  switch (kind) {
    case TComponentKind::Edit:
    case TComponentKind::Label: pending(component, kind).state.text = qt(text); return;
    case TComponentKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(component);
      if (combo->isEditable())
        pending(component, kind).state.text = qt(text);
      else
        pending(component, kind).state.index = combo->findText(qt(text), Qt::MatchExactly);
      return;
    }
    case TComponentKind::Memo: {
      QString value = qt(text);
      // Example: "a\r\nb" is held as "a\nb", the reverse of strFunTextOf.
      pending(component, kind).state.text = value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      return;
    }
    case TComponentKind::Other: return;
  }
}

void TTextBatch::vFunSetLines(QObject* memo, const std::vector<std::string>& lines) {
  // Components that are not memos are ignored; {"a","b"} becomes "a\nb", and an empty list gives
  // empty text.
  if (kindFun(memo) != TComponentKind::Memo) return;
  QStringList text;
  for (const std::string& line : lines) text << qt(line);
  pending(memo, TComponentKind::Memo).state.text = text.join('\n');
}

void TTextBatch::vFunSetIndex(QObject* combo, int index) {
  // An editable list ignores the index and gets no entry.
  if (kindFun(combo) != TComponentKind::ComboBox) return;
  if (auto* box = static_cast<QComboBox*>(combo); !box->isEditable())
    pending(combo, TComponentKind::ComboBox).state.index = index;
}

void TTextBatch::vFunCommit() {
  for (const TPending& p : pending_) {
    QObject* component = p.component;
    switch (p.kind) {
      case TComponentKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(component);
        if (editDiffers(edit, p.state.text)) edit->setText(p.state.text);
        break;
      }
      case TComponentKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(component);
        if (!combo->isEditable()) {
          if (combo->currentIndex() != p.state.index) combo->setCurrentIndex(p.state.index);
        } else if (!combo->lineEdit() || editDiffers(combo->lineEdit(), p.state.text)) {
          combo->setEditText(p.state.text);
        }
        break;
      }
      case TComponentKind::Label: {
        auto* label = static_cast<QLabel*>(component);
        // A label that shows the same text in another format is still rewritten, so that it always
        // ends up as plain text.
        if (label->text() != p.state.text || label->textFormat() != Qt::PlainText) {
          label->setTextFormat(Qt::PlainText);
          label->setText(p.state.text);
        }
        break;
      }
      case TComponentKind::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(component);
        if (memoDiffers(memo, p.state.text)) memo->setPlainText(p.state.text);
        break;
      }
      case TComponentKind::Other: break;
    }
  }
  // Once both are cleared, later reads fall back to what the components show and the batch can be
  // filled again.
  pending_.clear();
  at_.clear();
}
