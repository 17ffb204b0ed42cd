#pragma once

#include "terminal/line.h"
#include "terminal/port_desc.h"
#include "terminal/request.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class TIniFile;

// A text with its code: catalogue entries, trunk lists and trunk choices.
struct TNamedCode {
    QString Text;
    int Code = 0;
    bool operator==(const TNamedCode&) const = default;
};
using TCodeList = QList<TNamedCode>;

// The program's picture of the exchange and of the own line.
class TPBX {
public:
    static constexpr int kMaxPorts = 56;
    static constexpr int kMaxAudioPorts = 20;
    static constexpr int kPanelLamps = 8;
    // Panel lamps of the hands-free and microphone states (from STATE).
    static constexpr int kPanelSpeaker = 5;
    static constexpr int kPanelMute = 6;
    // Codes of the trunk choices.
    static constexpr int kChoiceNone = 255;
    static constexpr int kChoiceInternal = 128;
    static constexpr int kChoiceAutomatic = 129;
    static constexpr int kChoiceTrunk = 130;

    int OwnPort = -1;
    bool CommandRight = false;
    // This line's settings were read from the exchange in this session (its
    // SYSINFO answer came): only then may they be written back.
    bool SysInfoRead = false;
    bool MenuActive = false;
    TCodeList MeTrunks;
    TCodeList ShortTrunks;
    std::array<QString, kMaxAudioPorts> AudioPorts;
    std::array<std::array<uint8_t, 4>, kMaxPorts> PortStates{};
    std::array<char, 2> GroupMode{'D', 'D'};
    TCodeList Catalogue;
    int PortCount = 0;
    bool SmallModel = false;
    uint8_t IlCount = 0;
    uint8_t AudioCount = 0;
    uint8_t CoCount = 0;
    uint8_t GsCount = 0;
    uint8_t IsCount = 0;
    uint8_t VoipCount = 0;
    TLine Line;
    QString DefaultName = QStringLiteral("Untitled      ");
    std::array<TPortDesc, kMaxPorts> Ports;
    std::array<uint8_t, TLine::kKeyCount> KeyLamps;
    std::array<uint8_t, kPanelLamps> PanelLamps;
    // The exchange's last LED cadences (SYSLED), which the cadence functions' lamps follow.
    std::array<uint8_t, 8> Cadences;

    // Names of the personal (112) and common (200) short numbers while their
    // windows exist; empty functions otherwise.
    std::function<QStringList()> PersonalNames;
    std::function<QStringList()> CommonNames;

    TPBX();

    // Section PBX: Terminal (default 5), Ext1..Ext4 (default 0).
    void LoadTerminalIni(const TIniFile& ini);
    void SaveTerminalIni(TIniFile& ini) const;

    // Binds the session's line. Returns the start batch to send (empty
    // without the command right or on an ILL line).
    TRequests OpenLine(int handle, int ownPort, bool illLine, bool commandRight);
    void DetectTerminal();
    // One unit of a PBXINFO answer; an empty port starts a new table. Ports
    // beyond the table are dropped.
    void AddPortInfo(const QString& pbx, const QString& port, const QString& type, const QString& dsc,
                     const QString& num, const QString& name, int grp);
    // The own port, or nullptr while unknown.
    const TPortDesc* OwnPortDesc() const;

    // Default port name for a language code ("cz", "sk", "de", other).
    void SetDefaultName(const QString& languageCode);
    static bool IsDefaultName(const QString& text);
    bool IsUnnamed(const QString& text) const;
    QString PortDisplayName(const QString& portId) const;
    bool IsAudioPort(const QString& portId) const;
    QString LineNumberByIndex(int index) const;
    int LineIndexOf(const QString& text) const;

    void SetTrunkList(const QString& text, bool forMe);
    void FillTrunkChoices(TCodeList& list, bool forMe, bool withTrunks) const;
    static int ParseLineChoice(const QString& text);
    static QString LineChoiceText(int code);

    // Key functions (catalogue, labels, default layouts).
    void BuildCatalogue();
    QString KeyLabel(int index) const;
    void LoadDefaultKeys();
    void LoadDirectorKeys();
    void LoadOperatorKeys();

    // SYSINFO GET/CHG answer. Returns whether the terminal or a module type changed.
    bool ApplySysInfo(const QString& act, const TSysInfo& info);
    void SetForwarding(const QString& cfu, const QString& cfb, const QString& babyDest,
                       const QString& extDest, const QString& follow, const QString& cfn);
    void SetMobility(const QString& act, const QString& text, const QString& call, int night, int day,
                     const QString& bits, const QString& num);

    // Lamps.
    void SetPortStates(const QString& text);
    void UpdateDssLamps();
    void SetGroupMode(const QString& act, int grp, const QString& state);
    void SetLedCadences(const QString& act, const QString& cad);
    void SetMenuState(int menu);
    void UpdateFunctionLamps();
    // The lamp codes of all keys made again from the key table and the
    // states they follow, after the table was changed here.
    void RecomputeKeyLamps();
    // Lamp of a DSS key with port code param.
    uint8_t DssLamp(uint8_t param) const;

private:
    void ApplyCadenceLamps();
    void LoadManagerKeys(const std::array<uint8_t, 4>& functions);
    // Appends DSS keys from key `from` on while fewer than `limit` keys are
    // used: every second IS port, every GS port, every CO port, the extension
    // lines from IL 16 on. Returns the number of keys added.
    int AddTrunkKeys(int from, int limit);
    int SetLineKeys(int from, int count);
};
