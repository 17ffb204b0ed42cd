#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the stand-in exchange is: its model, ports, users and their rights.
struct TSimPort {
    QByteArray Port, Type, Dsc, Num, Name, LineType;
    int Grp = 0;
};

struct TSimUser {
    QByteArray Name, Pass;
    bool PbxUser = true;
    QByteArray Rights = "STS-CTI-CMD";
    QList<QByteArray> Lines; // empty: every line
};

struct TScenario {
    QByteArray Model = "TORVA 64";
    QByteArray Ver = "2.10";
    QByteArray Rev = "1";
    QByteArray Veld = "2.1";
    QByteArray Ram = "1024", Flash = "4096";
    bool Ready = true;
    QList<TSimPort> Ports;
    QList<TSimUser> Users;

    // Missing or bad values take the defaults; false when the file is missing.
    bool Load(const QString& fileName);
    void LoadFromBytes(const QByteArray& bytes);
    const TSimPort* FindLine(const QByteArray& num) const;
    const TSimUser* FindUser(const QByteArray& name) const;
};
