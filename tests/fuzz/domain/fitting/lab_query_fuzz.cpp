// The Lab tab's query reader and ESI's implants answer, any text: the stored document, then
// query lines "name=value", then an implants answer. What the form stores reads back as the
// same form, a popular start key splits where its first colon is, and implants are kept in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/fitting/lab_form.hpp"

using namespace brelvix::domain;

namespace {

bool same_form(const LabForm& a, const LabForm& b) {
  return a.hull == b.hull && a.start == b.start && a.pilot == b.pilot && a.activity == b.activity &&
         a.faction == b.faction && a.implants == b.implants;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view first = input.substr(0, input.find('\n'));
  auto stored = nlohmann::json::parse(first, nullptr, false);
  if (stored.is_discarded()) stored = nullptr;
  FormQuery query;
  std::string_view implants_text;
  size_t start = first.size() + 1;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    std::string_view line = input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? input.size() : end + 1;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      implants_text = line;
      continue;
    }
    query[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }

  LabForm form = read_lab_form(query, stored);
  LabForm again = read_lab_form({}, lab_form_document(form));
  if (!same_form(form, again)) std::abort();
  if (auto popular = parse_popular_start(form.start)) {
    if (form.start.substr(0, popular->kind.size()) != popular->kind || form.start[popular->kind.size()] != ':') {
      std::abort();
    }
  }
  std::vector<SelectOption> options{{form.pilot, form.faction}, {form.start, form.activity}};
  std::string html = render_select_options(options, form.pilot);
  if (html.find("<option") != 0) std::abort();

  auto answer = nlohmann::json::parse(implants_text, nullptr, false);
  if (!answer.is_discarded()) {
    std::vector<int64_t> implants = read_implants_answer(answer);
    if (!answer.is_array() && !implants.empty()) std::abort();
    if (answer.is_array() && implants.size() > answer.size()) std::abort();
  }
  return 0;
}
