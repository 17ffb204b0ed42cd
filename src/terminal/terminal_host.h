#pragma once

#include <QString>

struct TRequest;

// What the terminal needs of the program around it.
class TTerminalHost {
public:
    virtual ~TTerminalHost() = default;
    // Writes one request to the exchange; false when it did not go out.
    virtual bool SendRequest(const TRequest& request) = 0;
    // Text of the face's label of terminal key `key`.
    virtual void SetKeyLabel(int key, const QString& text) = 0;
    // The phone book's name of a number (def when it has none).
    virtual QString PhoneBookName(const QString& number, const QString& def, const QString& separator) = 0;
};
