/*
 * Turns wiki markup into plain text by a chain of passes, where each pass walks its input once
 * from the left, copies what stays into a new string and leaves out or rewrites one kind of
 * markup. The passes share no state; clean_wikitext feeds the result of one into the next, and
 * their order matters because later passes delete whatever earlier ones have not rescued. Markup
 * that never closes is mostly copied as it stands. replace_tag_with_newline is one of the steps
 * and can also be called alone.
 */
#include "domain/missions/wikitext.hpp"

#include <array>

#include "base/text.hpp"
#include "domain/missions/wiki_scan.hpp"

namespace brelvix::domain {
namespace {

// `index` may equal the text length, which compares against an empty rest, but substr throws for
// anything beyond it. The loops here call it with an index inside the text.
bool has_at(std::string_view text, size_t index, std::string_view what) {
  return text.substr(index).starts_with(what);
}

// The name templates whose first parameter is the text to show. "sh" comes before "ship" and
// "co" before "color", so each needs a boundary after it to tell them apart.
constexpr std::array<std::string_view, 5> NAME_TEMPLATES = {"sh", "ship", "item", "co", "color"};

// Gives the index just after the name, or npos when none of the names stands at `index`. For
// "{{ship|Rifter}}" and index 2, "sh" matches but is followed by "i", so the loop goes on to
// "ship", which is followed by a pipe, and 6 is returned. A name that ends the text is refused,
// since there is no next character to test.
size_t after_name_template(std::string_view text, size_t index) {
  for (std::string_view name : NAME_TEMPLATES) {
    size_t after = index + name.size();
    if (!has_ascii_ci_at(text, index, name) || after >= text.size()) continue;
    char next = text[after];
    if (next == '|' || next == '}' || is_ascii_blank(next)) return after;
  }
  return std::string_view::npos;
}

// Replaces a call such as "{{ship|Rifter|x}}" by its trimmed first parameter. Here the name ends
// at 6, the call at 17 and its inside at 15; the inside from the first pipe is 9 long, so the
// parameter starts at 15 - 9 + 1 = 7 and runs to the next pipe at 13, giving "Rifter".
std::string keep_name_template_parameters(std::string_view text) {
  TemplateCallEnds call_ends(text);
  ForwardSearch next_pipe(text, "|");
  ForwardSearch next_open(text, "{");
  ForwardSearch next_close(text, "}");
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (has_at(text, i, "{{")) {
      size_t name_end = after_name_template(text, skip_ascii_blanks(text, i + 2));
      if (name_end != std::string_view::npos) {
        size_t call_end = call_ends.end_of_call_at(i);
        // A closed call leaves its two closing braces out of the inside; one that never closes
        // takes the rest of the text.
        size_t inner_end = call_ends.is_closed(i) ? call_end - 2 : text.size();
        std::string_view inner = trim_start(text.substr(name_end, inner_end - name_end));
        if (inner.starts_with('|')) {
          // `inner` was cut only at its front, so it still ends at inner_end and its length gives
          // its position in `text`; the 1 steps over the pipe.
          size_t param_start = inner_end - inner.size() + 1;
          // The next pipe may lie beyond this call or not exist at all, so the call's inner end
          // caps the parameter.
          size_t param_end = std::min(next_pipe.next_from(param_start), inner_end);
          // A parameter holding a brace is not taken. The opening is then copied like other text
          // and the scan goes on inside the call, where a nested name template gets its own turn.
          if (next_open.next_from(param_start) >= param_end && next_close.next_from(param_start) >= param_end) {
            out.append(base::trim(text.substr(param_start, param_end - param_start)));
            i = call_end;
            continue;
          }
        }
      }
    }
    i = push_char_at(out, text, i);
  }
  return out;
}

// Of nested calls only the innermost goes: its enclosing call holds a brace.
std::string drop_brace_free_templates(std::string_view text) {
  ForwardSearch next_end(text, "}}");
  ForwardSearch next_open(text, "{");
  ForwardSearch next_close(text, "}");
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (has_at(text, i, "{{")) {
      size_t end = next_end.next_from(i + 2);
      // The first "}}" belongs to this call only when no brace lies in between. In "{{a|{{b}}}}"
      // the outer call fails this test and is copied, the inner one is dropped, and "{{a|}}"
      // remains after the single pass.
      if (end != std::string_view::npos && next_open.next_from(i + 2) >= end && next_close.next_from(i + 2) >= end) {
        i = end + 2;
        continue;
      }
    }
    i = push_char_at(out, text, i);
  }
  return out;
}

// A link shows its label, the text after its last pipe; a file link's last part is its caption.
std::string keep_internal_link_labels(std::string_view text) {
  ForwardSearch next_end(text, "]]");
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (has_at(text, i, "[[")) {
      size_t end = next_end.next_from(i + 2);
      // Without a closing "]]" the brackets stay in the text as they are.
      if (end != std::string_view::npos) {
        std::string_view inside = text.substr(i + 2, end - i - 2);
        size_t pipe = inside.rfind('|');
        out.append(pipe == std::string_view::npos ? inside : inside.substr(pipe + 1));
        i = end + 2;
        continue;
      }
    }
    i = push_char_at(out, text, i);
  }
  return out;
}

// Needs an index inside the text. The prefixes are compared in lower case only, and other
// bracketed text, such as "[note]", is no link and keeps its brackets.
bool opens_external_link(std::string_view text, size_t index) {
  if (text[index] != '[') return false;
  std::string_view rest = text.substr(index + 1);
  return rest.starts_with("http://") || rest.starts_with("https://") || rest.starts_with("//");
}

std::string keep_external_link_labels(std::string_view text) {
  ForwardSearch next_end(text, "]");
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (opens_external_link(text, i)) {
      size_t end = next_end.next_from(i + 1);
      if (end != std::string_view::npos) {
        std::string_view inside = text.substr(i + 1, end - i - 1);
        size_t address_end = find_white_space(inside, 0);
        // The address ends at the first white space and the rest is the label: "[//x some label]"
        // becomes "some label". A link with an address alone leaves nothing behind.
        if (address_end != std::string_view::npos) out.append(trim_start(inside.substr(address_end)));
        i = end + 1;
        continue;
      }
    }
    i = push_char_at(out, text, i);
  }
  return out;
}

// Removing every "''" until none is left takes a run of apostrophes down to its odd one.
std::string drop_emphasis(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '\'') {
      i = push_char_at(out, text, i);
      continue;
    }
    size_t run_end = text.find_first_not_of('\'', i);
    // A run that ends the text has no character after it; counting from npos instead could give
    // the wrong parity below.
    if (run_end == std::string_view::npos) run_end = text.size();
    if ((run_end - i) % 2 == 1) out.push_back('\'');
    i = run_end;
  }
  return out;
}

// A comment goes like any tag, up to its first ">".
std::string drop_tags(std::string_view text) {
  ForwardSearch next_end(text, ">");
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t end = next_end.next_from(i + 1);
      // A "<" with no ">" after it is ordinary text, so "5 < 6" survives.
      if (end != std::string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    i = push_char_at(out, text, i);
  }
  return out;
}

// `what` must not be empty: an empty one is found at every position without moving `i`, and the
// loop would not end. The search goes on behind each match in the source, so inserted text is not
// searched again.
std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  for (size_t i = 0;;) {
    size_t at = text.find(what, i);
    out.append(text.substr(i, at == std::string_view::npos ? std::string_view::npos : at - i));
    if (at == std::string_view::npos) return out;
    out.append(with);
    i = at + what.size();
  }
}

// Only spaces and tabs count as blanks, so line feeds made from break tags survive. The test looks
// at the previous input character, which turns a whole run, tabs included, into one space.
std::string collapse_blank_runs(std::string_view text) {
  auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!is_blank(text[i])) {
      out.push_back(text[i]);
    } else if (i == 0 || !is_blank(text[i - 1])) {
      out.push_back(' ');
    }
  }
  return out;
}

}  // namespace

// Matches are found in the lowered copy but cut from the original, which keeps the case of the
// remaining text; this relies on lowering leaving every position unchanged. `tag` must not be
// empty, or the loop would not advance.
std::string replace_tag_with_newline(std::string_view text, std::string_view tag) {
  std::string lowered = base::ascii_lower(text);
  std::string lowered_tag = base::ascii_lower(tag);
  std::string out;
  for (size_t i = 0;;) {
    size_t at = lowered.find(lowered_tag, i);
    out.append(text.substr(i, at == std::string_view::npos ? std::string_view::npos : at - i));
    if (at == std::string_view::npos) return out;
    out.push_back('\n');
    i = at + tag.size();
  }
}

std::string clean_wikitext(std::string_view text) {
  // Must come before drop_brace_free_templates, which would delete "{{ship|Rifter}}" together with
  // the name.
  std::string s = keep_name_template_parameters(text);
  s = drop_brace_free_templates(s);
  s = keep_internal_link_labels(s);
  s = keep_external_link_labels(s);
  s = drop_emphasis(s);
  // Break tags have to become line feeds before drop_tags, which would remove them and join the
  // lines.
  for (std::string_view tag : {"<br>", "<br/>", "<br />"}) s = replace_tag_with_newline(s, tag);
  s = drop_tags(s);
  // Done before the blanks are collapsed, so that "a&nbsp; b" ends up with a single space.
  s = replace_all(s, "&nbsp;", " ");
  s = collapse_blank_runs(s);
  return std::string(base::trim(s));
}

}  // namespace brelvix::domain
