#pragma once

#include "phonebook/phone_book.h"
#include "phonebook/text_transfer.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDBGridEx;
class TDbfNavigator;
class TIniFile;
class TPhoneBookBrowser;

// The phone book window: firms, representatives and, below them, the
// contacts, numbers and notes of the selected one. A thin view over
// TPhoneBookBrowser; the calls go out through the Requested signals.
class TFDbf : public QWidget {
    Q_OBJECT
public:
    TFDbf(TPhoneBookBrowser& browser, const QString& cfgsFolder, QWidget* parent = nullptr);
    ~TFDbf() override;

    TPhoneBookBrowser& Browser() const { return browser_; }
    QString CfgsFolder() const { return cfgs_; }

    // Section Dbf of the settings file; the grids' column files in Cfgs.
    void ReadDbfSettings(const TIniFile& ini);
    void WriteDbfSettings(TIniFile& ini) const;
    // From the settings: the phone book folder.
    QString Home = QStringLiteral("Dbf");

    // Selects the entry of number; createIfMissing asks whom a new number
    // belongs to. done tells whether an entry is selected in the end.
    void LocateNumber(const QString& number, bool createIfMissing, std::function<void(bool)> done = {});
    void AssignNumber(const QString& number, std::function<void(bool)> done);
    // 0 contacts, 1 numbers, 2 notes; other values change nothing.
    void ShowPage(int index);
    void RefreshButtons();
    void Retranslate(bool rebuildSortKeys);

    // A navigator button of a table's grid, with its dialogs over `over`.
    void NavigatorAction(TPhoneBook::TTableId table, int button, QWidget* over);
    // The edit dialog of a table for a new or the current record.
    void EditRecord(TPhoneBook::TTableId table, bool insert, QWidget* over,
                    std::function<void(bool)> done = {});
    // The calls of the tool bars, for the current number.
    void Dial();
    void Transfer();
    void Conference();
    void HangUp();
    void Find(bool firms);
    void FindNext(bool firms);
    void Export();
    void Import();
    bool Importing() const { return importing_; }

    // The phone face's keyboard: keys typed where no text is edited.
    std::function<bool(QKeyEvent*)> FaceKeys;
    // Messages the window shows (tests read them through the message hook).
    void Tell(const QString& text);

    // Controls, named as the language and desktop files know them.
    QMenuBar* MenuBar;
    QMenu* MenuData;
    QAction *MenuReindex, *MenuExport, *MenuImport, *MenuFind, *MenuFindNext;
    QSplitter* Splitter;
    QLabel *LabelFirm, *LabelRepre;
    TDBGridEx *DBGridFirm, *DBGridRepre, *DBGridContact, *DBGridNum;
    TDbfNavigator *DBNavigatorFirm, *DBNavigatorRepre, *DBNavigatorContact, *DBNavigatorNum;
    QToolButton *SpeedButtonDialFirm, *SpeedButtonTransFirm, *SpeedButtonConfFirm, *SpeedButtonHangFirm,
        *SpeedButtonFindFirm, *SpeedButtonNextFirm;
    QToolButton *SpeedButtonDialRepre, *SpeedButtonTransRepre, *SpeedButtonConfRepre, *SpeedButtonHangRepre,
        *SpeedButtonLockRepre, *SpeedButtonFindRepre, *SpeedButtonNextRepre;
    QToolButton *SpeedButtonCheck, *SpeedButtonDialNum, *SpeedButtonTransNum, *SpeedButtonConfNum,
        *SpeedButtonHangNum;
    QTabWidget* PageControl1;
    QWidget *TabContact, *TabNum, *TabSheetNote;
    QSplitter *SplitterContact, *SplitterNote;
    QPlainTextEdit *DBMemoContact, *DBMemoFirm, *DBMemoRepre;
    QLabel *LabelNoteFirm, *LabelNoteRepre;

signals:
    void DialRequested(const QString& number, QChar kind);
    void TransferRequested(const QString& number, QChar kind);
    void ConferenceRequested(const QString& number);
    void HangUpRequested();
    void visibilityChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ImportBuilt(TPhoneBookImport& job, bool ok, QString error);
    bool importing_ = false;
    void Build();
    void Connect();
    void ShowViews();
    void ShowMemos();
    void SaveMemo(QPlainTextEdit* memo);
    void GridDoubleClicked(TPhoneBook::TTableId table);
    void FindDone(bool firms, int position);
    QString GridCfg(const TDBGridEx* grid) const;
    TPhoneBookBrowser& browser_;
    QString cfgs_;
    bool showingMemos_ = false;
    bool quietFind_ = false; // search as you type: no box when nothing is found
    int splitter1_ = -1, splitter2_ = -1, splitter3_ = -1;
    QStringList baseHints_;
    QPointer<QDialog> findDialog_;
    int findStart_ = -1; // where the find dialog found the cursor
};

extern TFDbf* FDbf;
