#pragma once

#include <QObject>
#include <QPointer>

class TFMain;
class TFPer;
class TFShorts;
class TShortGrid;
class TShortTables;
struct TEventOutcome;
enum class TShortKind;

// The main form's short numbers: the tables of the session, fed by the
// SYSINFO bitmaps and the SHORT and MEM elements, and the two windows, made
// with the session's windows and freed with them, toggled by their menu
// items, tool buttons and the face's keys.
class TMainShorts : public QObject {
    Q_OBJECT
public:
    explicit TMainShorts(TFMain* form);
    ~TMainShorts() override;

    TShortTables& Tables() const { return *tables_; }
    TFPer* Personal() const;
    TFShorts* Common() const;

    // The session's tables; the windows show them as they are.
    void Open();
    void CreateWindows();
    void CreateWindow(TShortKind kind);
    void DestroyWindows();

private:
    void ElementApplied(const TEventOutcome& out);
    void Toggle(TShortGrid* window);
    TFMain* form_;
    TShortTables* tables_;
    QPointer<TFPer> per_;
    QPointer<TFShorts> common_;
};
