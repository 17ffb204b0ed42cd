#pragma once

#include "phonebook/phone_book.h"

#include <QDate>
#include <QString>
#include <QTest>

// Small helpers that fill a phone book the way the windows do.
namespace Fixture {

inline int AddFirm(TPhoneBook& book, const QString& name, bool dealer = false, bool supplier = false,
                   const QString& memo = QString(), const QString& city = QString()) {
    TDbfDataSet& ds = book.Firms();
    ds.Append();
    ds.SetValue(u"NAME", name);
    ds.SetValue(u"ADD_CITY", city);
    ds.SetValue(u"DEALER", dealer);
    ds.SetValue(u"SUPPLIER", supplier);
    ds.SetValue(u"CUSTOMER", true);
    if (!memo.isEmpty()) ds.SetValue(u"MEMO", memo);
    if (!book.PostFirm()) return -1;
    return ds.Int(u"ID");
}

struct TPerson {
    TPerson(const QString& title, const QString& name, const QString& surname,
            const QString& titul = QString(), bool male = true, const QString& memo = QString())
        : title(title), name(name), surname(surname), titul(titul), male(male), memo(memo) {}
    QString title, name, surname, titul;
    bool male;
    QString memo;
};

inline int AddRepre(TPhoneBook& book, int firmId, const TPerson& p) {
    TDbfDataSet& ds = book.Repres();
    ds.Append();
    ds.SetValue(u"TITLE", p.title);
    ds.SetValue(u"NAME", p.name);
    ds.SetValue(u"SURNAME", p.surname);
    ds.SetValue(u"TITUL", p.titul);
    ds.SetValue(u"MUZ", p.male);
    if (!p.memo.isEmpty()) ds.SetValue(u"MEMO", p.memo);
    if (!book.PostRepre(firmId)) return -1;
    return ds.Int(u"ID");
}

inline bool AddNum(TPhoneBook& book, int firmId, int repreId, const QString& type, const QString& num) {
    TDbfDataSet& ds = book.Nums();
    ds.Append();
    ds.SetValue(u"TYPE", type);
    ds.SetValue(u"NUM", num);
    return book.PostNum(repreId == 0, firmId, repreId);
}

inline bool AddContact(TPhoneBook& book, int firmId, int repreId, QDate date, const QString& subject,
                       bool checked = false, const QString& memo = QString()) {
    TDbfDataSet& ds = book.Contacts();
    ds.Append();
    ds.SetValue(u"SUBJECT", subject);
    ds.SetValue(u"CHECKED", checked);
    if (!memo.isEmpty()) ds.SetValue(u"MEMO", memo);
    if (!book.PostContact(repreId == 0, firmId, repreId)) return false;
    // The dialog's date is today's; set the one wanted.
    ds.SetValue(u"DATUM", date);
    return ds.Post();
}

// Live records of a table.
inline int LiveCount(TPhoneBook& book, TPhoneBook::TTableId id) {
    const TDbfTable& t = book.Table(id);
    int n = 0;
    for (int rec = 0; rec < t.Count(); ++rec)
        n += t.IsDeleted(rec) ? 0 : 1;
    return n;
}

} // namespace Fixture
