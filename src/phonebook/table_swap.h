#pragma once

#include <QString>
#include <QTemporaryDir>

// Replacing the tables of a phone book folder by a complete new set so that
// a crash at any moment leaves the old or the new set, whole. The new files
// are built in a working folder; a journal naming every rename is written
// (the moment of commit), then carried out. Every open first completes a
// journal it finds, under the folder's lock, which the swap holds too.
namespace PhoneBookSwap {

// Called before each step of a swap (journal, rename, removal), numbered
// from 1. Only tests set it, to stop or kill their process at a step.
extern void (*BeforeStep)(int step);

// The folder's lock file (flock, kept across closing other descriptors).
// Exclusive for opening and swapping, shared for rereading.
class TFolderLock {
public:
    enum TMode { Shared, Exclusive };
    // Waits up to waitMs for the lock, polling; Held() tells whether it was
    // had. Only off the GUI thread with a wait (the program's opening runs on
    // a worker; its rereads ask with 0).
    TFolderLock(const QString& folder, TMode mode, int waitMs);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// A working folder for new tables inside the phone book folder, marked in
// use while it lives so that recovery of another process leaves it alone.
class TWorkFolder {
public:
    explicit TWorkFolder(const QString& folder);
    ~TWorkFolder();
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;
    bool IsValid() const { return fd_ >= 0; }
    QString Path() const { return dir_.path(); }
    // The swap owns it from its journal on.
    void Release() { dir_.setAutoRemove(false); }

private:
    QTemporaryDir dir_;
    int fd_ = -1;
};

// True when a journal of an unfinished swap lies in folder.
bool Pending(const QString& folder);
// Completes an unfinished swap and removes the working folders of killed
// imports. The caller holds the lock exclusively. False when a journal
// cannot be completed: then nothing may be opened or created.
bool Recover(const QString& folder, QString* error);
// Puts the table files of work in place of those of folder: the journal,
// then the renames. The caller holds the lock exclusively.
bool Swap(const QString& folder, TWorkFolder& work, QString* error);

} // namespace PhoneBookSwap
