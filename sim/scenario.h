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

// What the exchange keeps for one extension line: key table, flags, volumes,
// tones, forwarding and mobility extension.
struct TSimLineSettings {
    QByteArray Dss, Flg, Tones = "1-1-1-1-1-1-1-1-1";
    int Key = 4, LCD = 4, SPK = 4, Ringer = 4, Head = 4, Hand = 4;
    QByteArray CFU = "-", CFB = "-", CFN = "-", Follow = "-", BabyDest = "-", ExtDest;
    QByteArray MeText, MeCall, MeBits, MeNum;
    int MeDay = 0, MeNight = 0;
};

// How calls behave: the outside-line digit, timings in ms (0 = never).
struct TSimCallSettings {
    QByteArray ToPSTN = "0";
    QByteArray Conference = "#0"; // after a flash in a consultation: all three talk
    int DialTimeout = 2000;       // an outside number is complete after this pause
    int AnswerDelay = 3000;       // the far end of an outside call answers
    int TariffPulse = 2000;       // one tariff pulse while connected outside
    int TariffStep = 50;          // hundredths per pulse
    int DemoEvery = 40000;        // --demo: an outside call rings the demo line
    int DemoGiveUp = 15000;       // the demo caller gives up when nobody answers
    int DemoHangUp = 30000;       // the demo caller hangs up an answered call
    QByteArray DemoLine = "21";
    QList<QPair<QByteArray, QByteArray>> DemoCallers; // number, name
    QByteArray Trunks = "0,1";
};

// One seed of a line's record list, as the scenario writes it: kind "Hist",
// "Acc" or "Log", then "<days ago> <hh:mm:ss>,<values in the list's order>".
struct TSimRecordSeed {
    QByteArray Line, Kind, Text;
};

// Where the exchange's recorder leaves recordings of some answered calls:
// Folder is relative to the folder the run gives (never outside it); Layout
// month, week, day or none; every Every-th answered call (0: none).
struct TSimRecordings {
    QString Folder;
    QByteArray Layout = "day";
    int Every = 0;
};

// A short number entry: personal (per line) or common.
struct TSimShort {
    QByteArray Text, Num, Bits, Call = "-", User;
    bool Empty() const { return Text.isEmpty() && Num.isEmpty(); }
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
    QList<TSimLineSettings> Lines; // one per port, used by the IL ports
    TSimCallSettings Calls;
    QList<TSimRecordSeed> Records;
    QList<std::pair<QByteArray, int>> Generate; // (line, count): a long made-up history
    TSimRecordings Recordings;
    QList<QList<TSimShort>> Shorts; // per port, 112 each for the IL ports
    QList<TSimShort> Mems;          // 200 common entries
    QString Error;                  // why the last Load failed, empty after a good one

    // Missing or bad values take the defaults. False, with Error saying why,
    // when the file is missing or a text the exchange sends as it is holds a
    // double quote or an angle bracket.
    bool Load(const QString& fileName);
    bool LoadFromBytes(const QByteArray& bytes);
    const TSimPort* FindLine(const QByteArray& num) const;
    const TSimUser* FindUser(const QByteArray& name) const;
};
