/*
 * Walks the top-level array of one parsed body and hands its elements to a callback, reporting
 * whether there was an array.
 */
#include "core/esi/esi_page_rows.hpp"

#include "core/json_dom_reader.hpp"

namespace brelvix::core {

EsiListReader::EsiListReader() : reader_(std::make_unique<JsonDomReader>()) {}

// Defined here because unique_ptr needs JsonDomReader complete to delete it.
EsiListReader::~EsiListReader() = default;

bool EsiListReader::for_each_element(std::string_view body, const ListElementVisitor& each) {
  auto value = reader_->parse(body);
  if (!value) return false;
  simdjson::dom::array list;
  if (value->get_array().get(list) != simdjson::SUCCESS) return false;
  for (simdjson::dom::element element : list) each(element);
  return true;
}

}  // namespace brelvix::core
