#pragma once

#include "face/lamp_frame_cache.h"
#include "face/skin_elements.h"
#include "face/skin_file.h"
#include "face/skin_folders.h"
#include "face/skin_widgets.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QLabel;
class QMenu;
class QTimer;
class QWidget;
class TIniFile;

// One skin slot of the phone face: the telephone (slot 0) or an extension
// module (1-4). Its controls are children of the face widget, placed at the
// slot's background left edge.
class TSkin : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 5;
    static constexpr int LoadDelay = 30; // ms

    // Shared by the slots.
    static TSkinEditFlags Flags;
    // Writes Flags to the skins' section of ini.
    static void WriteFlags(TIniFile& ini);
    static int PendingLoads;
    static TLampFrameCache& LampCache();
    // The hint a key image with that action code starts with (the language's
    // hint by code, when it has one, replaces it).
    static QString KeyHint(int code);

    // iniFile: the application INI file (section "Skin"); the skins folders
    // are the home folder in installFolder and in dataFolder.
    TSkin(QWidget* face, int slot, QLabel* fg, QLabel* bg, const QString& iniFile,
          const QString& installFolder, const QString& dataFolder);
    ~TSkin() override;

    // Requests a skin; the load runs from the slot's 30 ms timer. "" empties the slot.
    void LoadSkin(const QString& name, int codeOffset, int left);
    // Writes the skin file as the edit flags say and, when asked, removes the controls.
    void SaveSkin(bool destroyControls);
    // The load the timer runs; public so that a caller can finish it at once.
    void LoadPendingSkin();

    bool SetLabelText(const QString& name, const QString& text, int mode);
    void ShowKeyFrame(const QString& name, int frame);
    void ShowListPicture(const QString& name, const QList<QImage>& list, int index);
    void SetKeyLinkedLabelText(const QString& keyName, const QString& text);

    int Slot() const { return slot_; }
    QString Suffix() const;
    const QString& SkinName() const { return name_; }
    bool LoadIsPending() const { return pending_; }
    int CodeOffset() const { return codeOffset_; }
    int Left() const { return left_; }
    const TSkinFile& File() const { return file_; }
    const TSkinElements& Elements() const { return elements_; }
    const TSkinFolders& Folders() const { return folders_; }
    QLabel* Background() const { return bg_; }
    QTimer* LoadTimer() const { return timer_; }
    // The control of an element row of this slot, null when none.
    QWidget* Control(const QString& name) const;
    TSkinImage* ImageByCode(int code) const;
    TSkinLabel* LabelByCode(int code) const;
    const TSkinPictures& Pictures() const { return pictures_; }
    // Whether the last load read its pictures (an empty slot counts as read).
    bool LastLoadOk() const { return lastOk_; }

    QMenu* LabelMenu = nullptr; // PopupMenuLab, shared by all labels

signals:
    void KeyDown(int code);
    void KeyUp(int code);
    void KeyClick(int code, const QString& name);
    void KeyDoubleClick(int code, const QString& name);
    void LabelClick(const QString& name);
    void LabelDoubleClick(const QString& name);
    void LabelMenuRequested(TSkinLabel* label, const QPoint& globalPos);
    void KeyMenuRequested(TSkinImage* image, const QPoint& globalPos);
    // A picture could not be read: the loader's message.
    void PictureError(const QString& message);
    // The slot's controls are about to be freed.
    void Unloading(int slot);
    // A load ended (the pending-load counter has been decremented).
    void Loaded(int slot);

private:
    bool LoadFile();
    void CreateControls();
    void DestroyControls();
    void RaiseDrawnImages();
    void ClearBackground();
    void UpdateRowsFromControls();

    QWidget* face_;
    int slot_;
    QLabel* fg_;
    QLabel* bg_;
    QString iniFile_;
    QString home_;
    TSkinFolders folders_;
    QTimer* timer_;
    QString name_;
    QString pendingName_;
    bool pending_ = false;
    int codeOffset_ = 0;
    int left_ = 0;
    bool lastOk_ = true;
    TSkinFile file_;
    TSkinElements elements_;
    TSkinPictures pictures_;                  // what the slot's images draw from
    std::vector<QPointer<QWidget>> controls_; // parallel to the element rows
    // Row of the first control of each name and of each image and label code.
    QHash<QString, size_t> byName_;
    QHash<int, size_t> imageByCode_;
    QHash<int, size_t> labelByCode_;
    void IndexControls();
    QWidget* IndexedControl(size_t i) const;
};
