#pragma once

#include "face/skin.h"
#include "face/skin_choice.h"

#include <QObject>
#include <QPointer>
#include <QRegion>

#include <array>
#include <memory>

class QLabel;
class QTimer;
#include "face/info_mess_form.h"

// The five skin slots of the phone face and what works across them: the
// choice of skins, the end of a skin change, labels and lamps by action
// code, and the window look.
class TSkinSet : public QObject {
    Q_OBJECT
public:
    // face: the parent of every control; window: the top-level window whose
    // look the skins decide.
    TSkinSet(QWidget* window, QWidget* face, const QString& iniFile, const QString& installFolder,
             const QString& dataFolder);
    ~TSkinSet() override;

    TSkin* Slot(int i) const { return slots_[size_t(i)].get(); }
    QLabel* ImageBg(int i) const { return bgs_[size_t(i)]; }
    QLabel* ImageFg(int i) const { return fgs_[size_t(i)]; }

    // Chooses the skins of all slots; false when nothing changed and not forced.
    bool ChooseSkins(int terminal, const std::array<int, 4>& modules, bool onlyDisplay, bool force);
    // Loads every pending slot now instead of waiting for the timers.
    void FinishPendingLoads();
    bool Changing() const { return changing_; }

    bool SetLabelTextByCode(int code, const QString& text, int mode);
    void SetLampFrame(int code, int frame);
    // The named element of any slot.
    QWidget* Control(const QString& name) const;

    // The shape of the face: what its background pictures cover, less the
    // pixels of the colour key (in face coordinates).
    QRegion FaceShape(int colorKey) const;
    void ApplyWindowLook();
    QTimer* TimerSkins = nullptr;
    TFInfoMess* InfoMess() const;
    QString LoadingText; // shown in the loading window

    // Saves slot 4 first and slot 0 last, controls kept.
    void SaveAll();

signals:
    void SkinsChanged(); // the change is complete and the face shown again
    void SlotLoaded(int slot);
    void DisplayOnly(); // the display-only face was chosen for an unknown terminal or by setting

private:
    void TimerSkinsTimer();
    QWidget* window_;
    QWidget* face_;
    std::array<QLabel*, TSkin::SlotCount> bgs_{};
    std::array<QLabel*, TSkin::SlotCount> fgs_{};
    std::array<std::unique_ptr<TSkin>, TSkin::SlotCount> slots_;
    std::array<int, 5> chosen_{-1, -1, -1, -1, -1};
    bool chosenOnce_ = false;
    bool changing_ = false;
    QPointer<TFInfoMess> info_;
};
