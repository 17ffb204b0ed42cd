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

// Everything but identifiers and CUSTOMER, in a comparable form.
inline QStringList Content(TPhoneBook& book) {
    QStringList out;
    const TDbfTable& firms = book.Table(TPhoneBook::TableFirms);
    for (int r = 0; r < firms.Count(); ++r) {
        if (firms.IsDeleted(r)) continue;
        QStringList f;
        for (const char16_t* n : {u"NAME", u"ADD_STREET", u"ADD_CITY", u"ADD_ZIP", u"ADD_STATE", u"ICO",
                                  u"DIC", u"EMAIL", u"WWW", u"MEMO", u"DEALER", u"SUPPLIER"})
            f << firms.Text(r, firms.FieldIndex(n));
        out << "F " + f.join('|');
    }
    const TDbfTable& repres = book.Table(TPhoneBook::TableRepres);
    for (int r = 0; r < repres.Count(); ++r) {
        if (repres.IsDeleted(r)) continue;
        QStringList f{book.FirmName(int(repres.Number(r, repres.FieldIndex(u"IDF"))))};
        for (const char16_t* n : {u"TITLE", u"NAME", u"SURNAME", u"TITUL", u"MUZ", u"FCE", u"EMAIL", u"MEMO"})
            f << repres.Text(r, repres.FieldIndex(n));
        out << "R " + f.join('|');
    }
    for (auto id : {TPhoneBook::TableContacts, TPhoneBook::TableNums}) {
        const TDbfTable& t = book.Table(id);
        for (int r = 0; r < t.Count(); ++r) {
            if (t.IsDeleted(r)) continue;
            QStringList f{book.FirmName(int(t.Number(r, t.FieldIndex(u"IDF")))),
                          book.RepreSurname(int(t.Number(r, t.FieldIndex(u"IDR"))))};
            const QList<const char16_t*> names =
                id == TPhoneBook::TableNums
                    ? QList<const char16_t*>{u"TYPE", u"NUM"}
                    : QList<const char16_t*>{u"DATUM", u"SUBJECT", u"CHECKED", u"MEMO"};
            for (const char16_t* n : names)
                f << t.Text(r, t.FieldIndex(n));
            out << (id == TPhoneBook::TableNums ? "N " : "C ") + f.join('|');
        }
    }
    return out;
}

} // namespace Fixture
