/*
 * Checks the stored type of a value before reading it, because SQLite's own getters convert: NULL
 * read as an integer would come back as 0 and pass for real data. The optional readers leave the
 * decision to the caller, and `required_column` turns a missing value into an exception.
 */
#include "app/readmodel/sql_reading.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <SQLiteCpp/Column.h>
#include <sqlite3.h>

namespace brelvix::app {
namespace {

const char* kind_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

}  // namespace

std::optional<std::string> column_text(const SQLite::Statement& query, int index) {
  SQLite::Column column = query.getColumn(index);
  if (!column.isText()) return std::nullopt;
  return column.getString();
}

std::optional<int64_t> column_integer(const SQLite::Statement& query, int index) {
  SQLite::Column column = query.getColumn(index);
  if (!column.isInteger()) return std::nullopt;
  return column.getInt64();
}

std::optional<double> column_number(const SQLite::Statement& query, int index) {
  SQLite::Column column = query.getColumn(index);
  if (column.isFloat()) return column.getDouble();
  // Whole numbers may be stored as integers, so they count as numbers; beyond 2^53 the conversion
  // can round.
  if (column.isInteger()) return static_cast<double>(column.getInt64());
  return std::nullopt;
}

std::string column_type_error(const SQLite::Statement& query, int index) {
  SQLite::Column column = query.getColumn(index);
  return fmt::format("Invalid column type {} at index: {}, name: {}", kind_name(column.getType()), index,
                     column.getName());
}

// `index` serves only the error text, so it must be the column `value` was read from, with the
// statement still on that row.
template <class T>
T required_column(std::optional<T> value, const SQLite::Statement& query, int index) {
  if (!value) throw std::runtime_error(column_type_error(query, index));
  return std::move(*value);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a new type needs its own line.
template std::string required_column(std::optional<std::string>, const SQLite::Statement&, int);
template int64_t required_column(std::optional<int64_t>, const SQLite::Statement&, int);
template double required_column(std::optional<double>, const SQLite::Statement&, int);

}  // namespace brelvix::app
