// Strict column readers for the read model's queries: a text column must hold SQL text, an
// integer column an SQL integer, a number column a real or an integer. NULL or any other kind
// is no value, so a caller can pass the row over or fail it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <SQLiteCpp/Statement.h>

namespace brelvix::app {

std::optional<std::string> column_text(const SQLite::Statement& query, int index);
std::optional<int64_t> column_integer(const SQLite::Statement& query, int index);
std::optional<double> column_number(const SQLite::Statement& query, int index);

// The failure text for a column that broke its rule, in the database library's words.
std::string column_type_error(const SQLite::Statement& query, int index);

// The value, or the column's failure text thrown as a std::runtime_error; for queries that
// fail as a whole on one bad row.
template <class T>
T required_column(std::optional<T> value, const SQLite::Statement& query, int index);

}  // namespace brelvix::app
