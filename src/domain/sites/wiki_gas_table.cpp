#include "domain/sites/wiki_gas_table.hpp"

#include <algorithm>
#include <optional>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

constexpr std::string_view TABLE_OPEN = "{|";
constexpr std::string_view TABLE_CLOSE = "|}";
constexpr std::string_view ROW_SEPARATOR = "|-";

std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (size_t at = 0;;) {
    size_t next = text.find(separator, at);
    pieces.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return pieces;
    at = next + separator.size();
  }
}

std::vector<std::string_view> lines_of(std::string_view text) { return split_at(text, "\n"); }

// The content of a cell: what follows its attributes, which end at the last "|".
std::string_view cell_content(std::string_view cell) {
  size_t pipe = cell.rfind('|');
  return base::trim(pipe == std::string_view::npos ? cell : cell.substr(pipe + 1));
}

// Every header cell of the table, trimmed and lower-cased: lines starting with "!" (after
// blanks), their leading "!" run dropped, split at "!!".
std::vector<std::string> header_cells(std::string_view table) {
  std::vector<std::string> cells;
  for (std::string_view line : lines_of(table)) {
    std::string_view rest = base::trim(line);
    if (!rest.starts_with('!')) continue;
    rest.remove_prefix(std::min(rest.find_first_not_of('!'), rest.size()));
    for (std::string_view cell : split_at(rest, "!!")) cells.push_back(base::utf8_lower(base::trim(cell)));
  }
  return cells;
}

// The data cells of one row, flattened over its lines: a line starting with "|" that is not a
// row separator or the table's end, its "|" dropped, split at "||".
std::vector<std::string_view> row_cells(std::string_view row) {
  std::vector<std::string_view> cells;
  for (std::string_view line : lines_of(row)) {
    std::string_view trimmed = base::trim(line);
    if (!trimmed.starts_with('|') || trimmed.starts_with(ROW_SEPARATOR) || trimmed.starts_with(TABLE_CLOSE)) continue;
    for (std::string_view cell : split_at(trimmed.substr(1), "||")) cells.push_back(cell_content(cell));
  }
  return cells;
}

std::optional<size_t> index_of(const std::vector<std::string>& cells, std::string_view name) {
  auto found = std::find(cells.begin(), cells.end(), name);
  if (found == cells.end()) return std::nullopt;
  return static_cast<size_t>(found - cells.begin());
}

// "3,000" reads 3000; anything but an optional sign and digits reads nothing.
std::optional<int64_t> read_units(std::string_view cell) {
  std::string digits(cell);
  std::erase(digits, ',');
  return base::parse_i64(digits);
}

// "[[Fullerite-C320]]" and "[[Fullerite-C320|C320]]" name the gas the link shows.
std::string_view read_gas(std::string_view cell) {
  while (cell.starts_with("[[")) cell.remove_prefix(2);
  while (cell.ends_with("]]")) cell.remove_suffix(2);
  return cell_content(cell);
}

void read_table(std::string_view table, std::vector<GasTableRow>& rows) {
  std::vector<std::string> headers = header_cells(table);
  auto units_at = index_of(headers, "units");
  auto gas_at = index_of(headers, "gas type");
  if (!units_at || !gas_at) return;
  std::vector<std::string_view> pieces = split_at(table, ROW_SEPARATOR);
  for (size_t i = 1; i < pieces.size(); ++i) {
    std::vector<std::string_view> cells = row_cells(pieces[i]);
    if (cells.size() <= std::max(*units_at, *gas_at)) continue;
    auto units = read_units(cells[*units_at]);
    std::string_view gas = read_gas(cells[*gas_at]);
    if (units && *units >= 1 && !gas.empty()) rows.push_back(GasTableRow{*units, std::string(gas)});
  }
}

}  // namespace

std::vector<GasTableRow> parse_wiki_table(std::string_view wikitext) {
  std::vector<GasTableRow> rows;
  size_t first = wikitext.find(TABLE_OPEN);
  if (first == std::string_view::npos) return rows;
  std::vector<std::string_view> pieces = split_at(wikitext.substr(first), TABLE_OPEN);
  for (size_t i = 1; i < pieces.size(); ++i) {
    std::string_view table = pieces[i];
    read_table(table.substr(0, table.find(TABLE_CLOSE)), rows);
  }
  return rows;
}

}  // namespace brelvix::domain
