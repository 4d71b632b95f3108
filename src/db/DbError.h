#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A statement that failed: server error, connection error, missing row or column, Null where a value is read.
// `description` is what the user sees in the error box; `statement` is the masked statement text, for details.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description, const QString& statement = {})
        : std::runtime_error(description.toStdString()), description_(description), statement_(statement) {}
    const QString& description() const { return description_; }
    const QString& statement() const { return statement_; }

private:
    QString description_;
    QString statement_;
};

} // namespace db
