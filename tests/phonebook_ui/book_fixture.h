#pragma once

#include "phonebook/phonebook_fixture.h"
#include "phonebook_ui/phone_book_browser.h"

#include <QTemporaryDir>

#include <memory>

// A small phone book in a temporary folder and the window's rules over it:
// Alpha (Novak with two numbers, Svoboda) and Beta (its own number only).
struct TBookFixture {
    QTemporaryDir dir;
    TPhoneBook book;
    std::unique_ptr<TPhoneBookBrowser> browser;
    int alpha = 0, beta = 0, novak = 0, svoboda = 0;

    TBookFixture() {
        using namespace Fixture;
        book.IndexInBackground = false;
        book.SortKey = [](const QString& t) { return t.toUpper(); };
        if (!book.OpenTables(dir.path())) return;
        alpha = AddFirm(book, "Alpha", true, false, "Firm note", "Praha");
        beta = AddFirm(book, "Beta", false, true, QString(), "Brno");
        novak = AddRepre(book, alpha, TPerson("Ing", "Jan", "Novak", QString(), true, "Person note"));
        svoboda = AddRepre(book, alpha, TPerson("", "Eva", "Svoboda", QString(), false));
        AddNum(book, alpha, 0, "T", "+420 601 234 567");
        AddNum(book, alpha, novak, "M", "0777 123 456");
        AddNum(book, alpha, novak, "L", "22");
        AddNum(book, beta, 0, "T", "112");
        AddContact(book, alpha, 0, QDate(2026, 12, 1), "Offer");
        AddContact(book, alpha, novak, QDate(2026, 12, 2), "Visit");
        AddContact(book, beta, 0, QDate(2026, 12, 3), "Claim");
        browser = std::make_unique<TPhoneBookBrowser>(book);
        browser->TablesOpened();
    }
    TPhoneBookBrowser& B() { return *browser; }
    // Row of the firm (or representative) with that ID in its view.
    int RowOf(TPhoneBook::TTableId table, int id) {
        TDbfDataSet& ds = book.DataSet(table);
        for (int row = 0; row < ds.RecordCount(); ++row) {
            const TDbfTable& t = *ds.Table();
            if (int(t.Number(ds.PhysicalAt(row), t.FieldIndex(u"ID"))) == id) return row;
        }
        return -1;
    }
    QStringList Texts(TPhoneBook::TTableId table, const char16_t* field) {
        TDbfDataSet& ds = book.DataSet(table);
        QStringList out;
        for (int row = 0; row < ds.RecordCount(); ++row)
            out << ds.Table()->Text(ds.PhysicalAt(row), ds.Table()->FieldIndex(field));
        return out;
    }
};
