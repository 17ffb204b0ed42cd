// The recordings player and the recordings settings dialog, driven as the
// user does, without an audio device.
#include "recordings_ui/hist_set_form.h"
#include "recordings_ui/recording_panel.h"
#include "support/test_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <cmath>

namespace {

// A PCM WAV of the given length: 8 kHz, 16-bit mono, a tone.
QByteArray Wave(int millis) {
    const int samples = 8 * millis;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian(qint16(5000 * std::sin(2 * M_PI * 440 * i / 8000.0)), data.data() + 2 * i);
    QByteArray h("RIFF....WAVEfmt ");
    auto u32 = [&h](quint32 v) { h.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&h](quint16 v) { h.append(reinterpret_cast<const char*>(&v), 2); };
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    h += "data";
    u32(quint32(data.size()));
    h += data;
    qToLittleEndian(quint32(h.size() - 8), h.data() + 4);
    return h;
}

} // namespace

class TestRecordingPanel : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString good_, longer_, broken_, headless_;

private slots:
    void initTestCase() {
        good_ = dir_.path() + "/good.wav";
        longer_ = dir_.path() + "/longer.wav";
        broken_ = dir_.path() + "/broken.wav";
        headless_ = dir_.path() + "/headless.wav";
        QVERIFY(WriteFile(good_, Wave(300)));
        QVERIFY(WriteFile(longer_, Wave(400)));
        QVERIFY(WriteFile(headless_, "XXXX" + Wave(300).mid(4, 56)));
        static const char broken[] = "RIFF\x10\0\0\0WAVEfmt garbage, no sound here";
        QVERIFY(WriteFile(broken_, QByteArray(broken, sizeof broken - 1)));
    }

    // A WAV the player cannot decode, or one that is gone, is said in words
    // (the back end's own words follow); a good one is ready to play.
    void what_opening_a_recording_says_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("good") << "good"
                              << "Recording 1 of 1: good.wav";
        QTest::newRow("broken") << "broken"
                                << "The recording broken.wav cannot be played: ";
        QTest::newRow("no RIFF header")
            << "headless"
            << "The recording headless.wav cannot be played: the file is not a sound the player can decode";
        QTest::newRow("gone") << "gone"
                              << "The recording gone.wav is missing.";
    }
    void what_opening_a_recording_says() {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        TRecordingPanel panel;
        panel.Load({dir_.path() + "/" + file + ".wav"});
        QTRY_VERIFY_WITH_TIMEOUT(panel.LabelStatus->text().startsWith(expected), 10000);
        QCOMPARE(panel.ButtonPlay->isEnabled(), file == "good");
    }

    // The choice among a call's recordings: hidden for one, 1..n for more;
    // a name the index lists without a file is told.
    void choice_among_recordings() {
        TRecordingPanel panel;
        panel.show();
        panel.Load({good_});
        QVERIFY(panel.SpinWavs->isHidden());
        panel.Load({good_, dir_.path() + "/gone.wav", longer_}, {"d.wav"});
        QVERIFY(!panel.SpinWavs->isHidden());
        QCOMPARE(panel.SpinWavs->maximum(), 3);
        QCOMPARE(panel.SpinWavs->value(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(panel.StatusText().startsWith("Recording 1 of 3: good.wav"), 10000);
        QVERIFY(panel.StatusText().endsWith("\nMissing: d.wav"));
        panel.SpinWavs->setValue(2);
        QTRY_VERIFY_WITH_TIMEOUT(panel.StatusText().startsWith("The recording gone.wav is missing."), 10000);
        panel.SpinWavs->setValue(3);
        QTRY_VERIFY_WITH_TIMEOUT(panel.StatusText().startsWith("Recording 3 of 3: longer.wav"), 10000);
        QCOMPARE(panel.Player->source().toLocalFile(), longer_);
        panel.Close();
        QVERIFY(panel.SpinWavs->isHidden());
        QCOMPARE(panel.StatusText(), "No recording");
    }

    // Play without an audio device never hangs: the recording plays to its
    // end (or the player says why not), and the end opens the next one.
    // Play pressed at once after loading plays as soon as the file is open.
    void play_to_the_end_advances_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("once ready") << false;
        QTest::newRow("at once") << true;
    }
    void play_to_the_end_advances() {
        QFETCH(bool, atOnce);
        TRecordingPanel panel;
        panel.Load({good_, longer_});
        if (!atOnce)
            QTRY_VERIFY_WITH_TIMEOUT(panel.Playlist().State() == TRecordingPlaylist::TState::Ready, 10000);
        QTest::mouseClick(panel.ButtonPlay, Qt::LeftButton);
        QVERIFY(panel.Playlist().AutoAdvance());
        QTRY_VERIFY_WITH_TIMEOUT(panel.Playlist().Current() == 1 ||
                                     panel.Playlist().State() == TRecordingPlaylist::TState::Failed,
                                 10000);
        if (panel.Playlist().State() == TRecordingPlaylist::TState::Failed)
            QSKIP(qPrintable("no playback here: " + panel.StatusText()));
        QCOMPARE(panel.SpinWavs->value(), 2);
        QVERIFY(!panel.Playlist().AutoAdvance());
        QTRY_VERIFY_WITH_TIMEOUT(panel.StatusText().startsWith("Recording 2 of 2: longer.wav"), 10000);
        QCOMPARE(panel.Player->playbackState(), QMediaPlayer::StoppedState);
    }

    void settings_dialog_data() {
        QTest::addColumn<bool>("wasWeek");
        QTest::addColumn<bool>("wasDay");
        QTest::addColumn<int>("shownLayout");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("week");
        QTest::addColumn<bool>("day");
        QTest::newRow("days to months") << false << true << 2 << 0 << false << false;
        QTest::newRow("weeks to days") << true << false << 1 << 2 << false << true;
        QTest::newRow("months to weeks") << false << false << 0 << 1 << true << false;
    }
    void settings_dialog() {
        QFETCH(bool, wasWeek);
        QFETCH(bool, wasDay);
        QFETCH(int, shownLayout);
        QFETCH(int, chosen);
        QFETCH(bool, week);
        QFETCH(bool, day);
        QWidget owner;
        owner.show();
        TRecordingSettings s;
        s.RecWeek = wasWeek;
        s.RecDay = wasDay;
        s.WavPath = "old";
        auto* dialog = new TFHistSet(&owner, s);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy accepted(dialog, &QDialog::accepted);
        dialog->open();
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->ComboBoxDir->currentIndex(), shownLayout);
        QVERIFY(!dialog->EditWavPath->isEnabled());
        QVERIFY(dialog->ComboBoxDir->isHidden());
        QTest::mouseClick(dialog->CheckBoxUseWav, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->EditWavPath->isEnabled());
        QTest::mouseClick(dialog->CheckBoxDir, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!dialog->ComboBoxDir->isHidden());
        dialog->ComboBoxDir->setCurrentIndex(chosen);
        dialog->EditWavPath->setText(" rec ");
        dialog->EditTxtPath->setText("/srv/idx");
        QTest::mouseClick(dialog->BitBtnOk, Qt::LeftButton);
        QCOMPARE(accepted.size(), 1);
        const TRecordingSettings r = dialog->Settings();
        QVERIFY(r.Wav);
        QVERIFY(r.RecYear);
        QVERIFY(r.RecMonth);
        QCOMPARE(r.RecWeek, week);
        QCOMPARE(r.RecDay, day);
        QCOMPARE(r.WavPath, "rec");
        QCOMPARE(r.TxtPath, "/srv/idx");
    }

    void settings_dialog_cancel() {
        TRecordingSettings s;
        s.RecDay = true;
        TFHistSet dialog(nullptr, s);
        dialog.open();
        dialog.ComboBoxDir->setCurrentIndex(0);
        QTest::mouseClick(dialog.BitBtnCanc, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.Settings().RecDay);
        QVERIFY(!dialog.Settings().RecMonth);
    }
};

QTEST_MAIN(TestRecordingPanel)
#include "test_recording_panel.moc"
