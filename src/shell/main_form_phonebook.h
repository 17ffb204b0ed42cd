#pragma once

#include <QObject>
#include <QString>

class TFDbf;
class TFMain;
class TPhoneBookBrowser;

// The phone book window of the main form, over the terminal's phone book.
class TMainPhoneBook : public QObject {
    Q_OBJECT
public:
    explicit TMainPhoneBook(TFMain* form);
    ~TMainPhoneBook() override;
    TPhoneBookBrowser* Browser = nullptr;
    TFDbf* Window = nullptr;
    void Toggle();
    void Show();

private:
    void TablesOpened(bool ok);
    TFMain& form_;
    bool iniReadable_ = false;
    bool told_ = false;
    QString language_;
};
