/*
 * Doubles one quote character in a text, by copying the stretches between quotes and repeating
 * each quote once. Single quotes are doubled for values and backquotes for names.
 */
#include "SqlText.h"

namespace {
void appendDoubled(std::string& out, std::string_view text, char quote) {
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(quote, from);
    if (at == std::string_view::npos) {
      out.append(text.substr(from));
      return;
    }
    // Copies up to and including the quote, then adds its twin, so it's becomes it''s.
    out.append(text.substr(from, at + 1 - from));
    out += quote;
    from = at + 1;
  }
}

std::string doubled(std::string_view text, char quote) {
  std::string out;
  // Room for two doubled quotes; more make the string grow.
  out.reserve(text.size() + 2);
  appendDoubled(out, text, quote);
  return out;
}
}  // namespace

void sqlAppendQuoted(std::string& out, std::string_view text) { appendDoubled(out, text, '\''); }

std::string sqlQuoted(std::string_view text) { return doubled(text, '\''); }
std::string sqlName(std::string_view name) { return doubled(name, '`'); }
std::string sqlTable(std::string_view name) { return "`" + sqlName(name) + "`"; }
