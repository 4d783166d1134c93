// Evening out the keys as a user does it: the editor's main frame on real JACK ports, qjx1-sim as
// a program of its own whose keys are uneven (--key-bias), played by typing `play NOTE VELOCITY`
// on its standard input. What the instrument holds is read with qjx1-sim's `memory` command.
#include "EdConnectDlg.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdImgButton.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdMenuWnd.h"
#include "EdMessageDlg.h"
#include "EdOffsetWnd.h"
#include "EdSkinResources.h"
#include "JackServer.h"
#include "LightBoxDlg.h"
#include "NeedsTool.h"
#include "ScratchDocuments.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

bool RunUntil(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// "memory M curve IN:OUT ... offsets NOTE:VALUE ...": the offsets that are not 0, by note.
std::map<int, int> OffsetsIn(const QString& line)
{
    std::map<int, int> offsets;
    const qsizetype start = line.indexOf(QStringLiteral(" offsets"));
    for (const QString& pair : line.mid(start + 8).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        offsets[pair.section(QLatin1Char(':'), 0, 0).toInt()] = pair.section(QLatin1Char(':'), 1, 1).toInt();
    return offsets;
}

TEST(CalibrationOnJack, UnevenKeysPlayedOnQjx1SimAreEvenedAndOneUndoRestoresThem)
{
    std::string whyNot;
    const auto server = JackServer::Start(whyNot);
    if (!server)
        TOVIN_SKIP_WITHOUT_TOOL("no JACK server for the two-program test: " << whyNot);
    ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_JACK), 1);
    // Whatever ends the test, the next one finds the modal runner and the ports as they were.
    struct Restore
    {
        ~Restore()
        {
            EdSetModalRunner({});
            tsrSetPortLayer(TESSARINE_PORTS_NONE);
        }
    } restore;
    EdInitSkinResources();
    EdSetModalRunner([](QDialog& dialog) {
        if (qobject_cast<CEdConnectDlg*>(&dialog))
            return int(QDialog::Rejected);
        if (qobject_cast<CEdMessageDlg*>(&dialog))
            return int(QDialog::Accepted);
        return dialog.exec();
    });

    const std::map<int, int> bias{{45, -15}, {52, -8}, {60, 6}, {67, 11}, {76, 20}};
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(QJX1_SIM_PATH),
              {QStringLiteral("--api"), QStringLiteral("jack"), QStringLiteral("--quiet"), QStringLiteral("--key-bias"),
               QStringLiteral("45:-15,52:-8,60:+6,67:+11,76:+20")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000)) << "qjx1-sim did not come up";
    const auto type = [&sim](const QString& line) { sim.write((line + QLatin1Char('\n')).toLatin1()); };
    // The instrument's current memory as qjx1-sim prints it.
    const auto instrumentMemory = [&] {
        sim.readAll();
        type(QStringLiteral("memory"));
        QString line;
        RunUntil(
            [&] {
                while (sim.canReadLine()) {
                    line = QString::fromLatin1(sim.readLine()).trimmed();
                    if (line.startsWith(QStringLiteral("memory ")))
                        return true;
                }
                return false;
            },
            5000);
        return line;
    };

    ScratchDocuments documents;
    {
        CEdDocument document;
        CMainFrame frame(document);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.DeviceLink().StartSynchronisation();
        ASSERT_TRUE(frame.DeviceLink().IsDeviceReady());
        // Memory 2 on the instrument's panel: its bass keys are voiced.
        type(QStringLiteral("select 1"));
        ASSERT_TRUE(RunUntil([&] { return frame.GetUserMemory() == 1; }, 10000));
        frame.GetMenuWnd()->ScreenButton(CEdMainFrame::Offset)->click();
        const QString before = instrumentMemory();
        ASSERT_TRUE(before.startsWith(QStringLiteral("memory 1 curve 0:0 16:"))) << qPrintable(before);
        CEdOffsetWnd* offsets = frame.Windows().GetOffsetWnd();

        QTest::keyClick(frame.windowHandle(), Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(offsets->IsCalibrating());
        std::mt19937 random(30);
        std::uniform_int_distribution<int> jitter(-1, 1);
        for (int round = 0; round < 3; ++round) {
            for (int note = 41; note <= 108; ++note) {
                const int strike = round == 1 && note == 70 ? 122 : 80 + jitter(random);
                type(QStringLiteral("play %1 %2").arg(note).arg(strike));
            }
        }
        const CEdKeyCalibration& measured = offsets->Calibration().Measurement();
        const auto samples = [&] {
            int count = 0;
            for (int key = 0; key < 88; ++key)
                count += measured.GetSampleCount(key);
            return count;
        };
        ASSERT_TRUE(RunUntil([&] { return samples() == 3 * 68; }, 60000)) << samples();
        EXPECT_EQ(measured.GetDroppedCount(), 1);

        QTest::keyClick(frame.windowHandle(), Qt::Key_Return);
        ASSERT_FALSE(offsets->IsCalibrating());
        // The changed keys go out 300 ms after Apply, as every offset edit's.
        ASSERT_TRUE(RunUntil([&] { return !offsets->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId); }, 5000));

        // The curve is the memory's own again; the five keys are evened, every other as it was.
        const QString evened = instrumentMemory();
        EXPECT_EQ(evened.section(QStringLiteral(" offsets"), 0, 0), before.section(QStringLiteral(" offsets"), 0, 0));
        std::map<int, int> expected = OffsetsIn(before);
        const std::map<int, int> found = OffsetsIn(evened);
        for (const auto& [note, delta] : bias) {
            ASSERT_TRUE(found.count(note)) << qPrintable(evened);
            EXPECT_NEAR(found.at(note), -delta, 1) << "note " << note;
            expected[note] = found.at(note);
        }
        EXPECT_EQ(found, expected) << qPrintable(evened);

        // One Undo, and the instrument holds exactly what it held before.
        QTest::keyClick(frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(RunUntil([&] { return !offsets->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId); }, 5000));
        EXPECT_EQ(instrumentMemory(), before);
    }
    type(QStringLiteral("quit"));
    sim.waitForFinished(5000);
}

} // namespace
