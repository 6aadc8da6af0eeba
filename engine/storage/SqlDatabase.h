#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// SQL text that is part of the program: it can only be made from a string literal at
// compile time, so no outside text (a name, a parameter, a setting) can ever become SQL.
// Values always travel as bound parameters (?1, ?2 ...).
class SqlText {
 public:
  template <size_t N>
  consteval SqlText(const char (&text)[N]) : text_(text) {}
  const char* c_str() const { return text_; }

 private:
  const char* text_;
};

// One SQLite database file of the player's data folder (or ":memory:"), in WAL mode:
// a committed write survives the process being killed. Each thread that touches the
// file opens its own SqlDatabase; one object is used by one thread at a time.
class SqlDatabase {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  // Null (and `error` set) when the file cannot be opened.
  static std::unique_ptr<SqlDatabase> Open(const std::string& path, Mode mode = Mode::ReadWrite,
                                           std::string* error = nullptr);
  ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  // Runs statements that take no parameters (schema, pragmas).
  bool Exec(SqlText sql);

  // A prepared statement, cached per SQL text for the life of the database.
  class Statement {
   public:
    // Resets the statement, so a half-read query holds no read snapshot.
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& BindNull(int index);
    // Next row: true while a row is there; false at the end or on an error (ok() tells).
    bool Step();
    // Runs a statement that returns no rows; false on an error.
    bool Run();
    bool ok() const { return ok_; }
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

   private:
    friend class SqlDatabase;
    Statement(SqlDatabase* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt), ok_(stmt != nullptr) {}
    SqlDatabase* db_;
    sqlite3_stmt* stmt_;
    bool ok_;
  };
  // The statement for `sql`, reset with no bindings. Using it after another Prepare of
  // the same text is not allowed (there is one cached statement per text).
  Statement Prepare(SqlText sql);

  // Groups writes: all of them land, or none (on Rollback or destruction without Commit).
  class Transaction {
   public:
    explicit Transaction(SqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit();
    void Rollback();
    bool open() const { return open_; }

   private:
    SqlDatabase* db_;
    bool open_ = false;
  };

  int64_t LastInsertRowId() const;
  int Changes() const;
  const std::string& path() const { return path_; }
  // The last error's text from SQLite (never quotes bound values).
  std::string LastError() const;

 private:
  SqlDatabase() = default;
  struct Cache;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::unique_ptr<Cache> cache_;
};

}  // namespace engine
