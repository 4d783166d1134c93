/*
 * Drives the touch-curve library screen, keeping the current memory's curve (m_curve, set by
 * SetCurve) in step with the library entries, the instrument and the view. Choosing a tile, moving
 * by key, New, Duplicate, Delete and Import all follow one pattern. They save the entry held until
 * now, copy the library curve into m_curve, record the memory's choice and then send after a
 * delay. The send goes out on a timer, with the name plus only the points that differ from
 * m_lastSent. Three timers (scroll, rename delay, send) all lead into OnTimer, which FireTimer can
 * also call directly. Comparing uses m_compare and m_lastSent to play the other curve on the
 * instrument while held. Load must run before use, and Close saves and empties the list.
 */
#include "EdCurveChooser.h"

#include "EdArchive.h"
#include "EdCurveExchange.h"
#include "EdCurveExchangeText.h"
#include "EdCurveFiles.h"
#include "EdDeviceAccess.h"
#include "EdMessageBox.h"
#include "EdTouchCurveMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

const QString kNewCurveName = QStringLiteral("New Curve");
const QString kCopySuffix = QStringLiteral("_copy");

// The factory normal curve, the template of new entries; the default curve when it is missing
// or unreadable.
std::unique_ptr<CEdTouchCurveData> TemplateCurve()
{
    // The curve starts as the default. A load failure replaces the partly loaded curve with a
    // fresh default rather than keeping half a file.
    auto curve = std::make_unique<CEdTouchCurveData>();
    const QString path = EdJoinPath(EdGetFactoryCurveFolder(), QString::fromLatin1(kEdFactoryNormalFile));
    if (QFileInfo::exists(path)) {
        try {
            EdLoadCurve(path, *curve);
        } catch (const CEdFileException&) {
            curve = std::make_unique<CEdTouchCurveData>();
        }
    }
    return curve;
}

// Only the name and the points are copied; any other field of `to` stays as it was, which is why
// Duplicate copies the reserved value separately.
void CopyNameAndPoints(const CEdTouchCurveData& from, CEdTouchCurveData& to)
{
    to.SetName(from.GetName());
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        to.SetPoint(in, from.GetPoint(in));
}

} // namespace

CEdCurveChooser::CEdCurveChooser(IEdCurveChooserHost& host, QObject* parent)
    : QObject(parent), m_host(host), m_lastSent(CEdTouchCurveData::DefaultTable())
{
    // All three timers lead into OnTimer with their id, so FireTimer can drive exactly the same
    // paths.
    auto setUp = [this](QTimer& timer, int id, int interval, bool singleShot) {
        timer.setInterval(interval);
        timer.setSingleShot(singleShot);
        connect(&timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    };
    // The scroll timer repeats every millisecond, moving one step per tick. The rename and send
    // timers fire once, after kDelayMs.
    setUp(m_scrollTimer, kScrollTimer, 1, false);
    setUp(m_renameTimer, kRenameTimer, kDelayMs, true);
    setUp(m_sendTimer, kSendTimer, kDelayMs, true);
}

CEdCurveChooser::~CEdCurveChooser() = default;

void CEdCurveChooser::Load()
{
    m_library.BuildList();
    m_library.ResetSelections();
    ReportSkippedFiles();
}

void CEdCurveChooser::Close()
{
    // The compare is ended and the timers stopped before saving, so neither a pending send nor a
    // delayed rename runs on a cleared list. An open rename is dropped without applying its typed
    // name.
    EndCompare();
    StopScrolling();
    m_renameTimer.stop();
    m_sendTimer.stop();
    m_rename.reset();
    // The entry saved is the one for m_curveMemory, the memory the curve was taken from, even if
    // the host has moved to another memory since.
    const int choice = m_library.GetChoice(m_curveMemory);
    if (m_curve && m_library.IsValidIndex(choice)) {
        CopyNameAndPoints(*m_curve, *m_library.GetCurveAt(choice));
        try {
            m_library.Save(choice, *m_curve, DemoMode());
        } catch (const CEdFileException&) {
            // Nothing can be reported any more.
        }
    }
    // After this, SetCurve must be called again following the next Load.
    m_library.ClearList();
    m_curve = nullptr;
}

// ---- The program around it -----------------------------------------------------------------

int CEdCurveChooser::CurrentMemory() const
{
    // The host's memory is used when it reports one. Otherwise the last memory seen stays in the
    // mutable cache.
    if (const std::optional<int> memory = m_host.UserMemory())
        m_memory = *memory;
    return m_memory;
}

bool CEdCurveChooser::DemoMode() const
{
    // The demo flag is cached the same way: without a device, the last known state answers.
    if (const IEdDeviceAccess* device = m_host.Device())
        m_demoMode = device->IsDemoMode();
    return m_demoMode;
}

bool CEdCurveChooser::EnsureReady() const
{
    IEdDeviceAccess* device = m_host.Device();
    return device && device->EnsureDeviceReady();
}

int CEdCurveChooser::GetChoice() const
{
    return m_library.GetChoice(CurrentMemory());
}

bool CEdCurveChooser::IsEditable(int index) const
{
    const CEdTouchCurveInfo* entry = m_library.GetEntry(index);
    return entry && CEdCurveLibrary::IsEditable(entry->kind, DemoMode());
}

int CEdCurveChooser::NewEntryKind() const
{
    return DemoMode() ? CEdTouchCurveInfo::Demo : CEdTouchCurveInfo::User;
}

void CEdCurveChooser::ReportSkippedFiles() const
{
    if (m_library.SkippedFiles().isEmpty())
        return;
    QStringList names;
    for (const QString& path : m_library.SkippedFiles())
        names.append(QFileInfo(path).fileName());
    EdMessageBox(
        QStringLiteral("These touch curve files cannot be read and are not shown; they are left as they are:\n%1")
            .arg(names.join(QLatin1Char('\n'))));
}

void CEdCurveChooser::ReportFileError(const std::exception& error) const
{
    EdMessageBox(FileErrorText(error));
}

QString CEdCurveChooser::FileErrorText(const std::exception& error) const
{
    // Curve file errors are worded with the exchange texts; any other exception shows its what()
    // text.
    if (const auto* curveFile = dynamic_cast<const CEdCurveFileError*>(&error))
        return curveFile->Text(m_exchangeTexts);
    return QString::fromStdString(error.what());
}

void CEdCurveChooser::SetExchangeMessageTexts(const QStringList& texts)
{
    m_exchangeTexts = texts;
}

// ---- The memory's curve --------------------------------------------------------------------

void CEdCurveChooser::SetCurve(CEdTouchCurveData* curve, int mode)
{
    // An open rename belongs to the curve that was shown until now. The instrument's own curve
    // replaces that one: the typed name is dropped, as ending the rename would ask for a ready
    // instrument in the middle of its dump.
    if (mode == kReceived) {
        // Only a received curve cancels the rename and loses the compare. Every other mode ends
        // both normally, applying the typed name and sending the release messages.
        CancelRename();
        // The instrument dumps on its own: what it holds now shows in the dump.
        LoseCompare();
    } else {
        EndRename();
        EndCompare();
    }
    // Except when the same curve is shown again after editing, the curve kept for comparison is
    // dropped and the view told.
    if (mode != kShown && m_compare.HasOther()) {
        m_compare.ForgetOther();
        emit compareChanged();
    }
    m_curve = curve;
    // The memory is fixed here. Saving and FindOrCreateChoice use it even after the host's memory
    // changes.
    m_curveMemory = CurrentMemory();
    // A null curve stops here, before the library or the page is touched.
    if (!m_curve)
        return;
    // A memory the compare left with the other curve's points gets its own back, and the
    // library finds its entry instead of taking the other's points for a new curve.
    if (mode == kReceived)
        m_compare.TakeReceived(m_curveMemory, *m_curve);
    const int choice = GetChoice();
    // A valid choice is kept when its entry can take the curve. A received curve always goes
    // through FindOrCreateChoice, so the chosen entry matches what the instrument sent.
    if (mode != kReceived && m_library.IsValidIndex(choice) && !ChoiceLosesCurve(choice, mode)) {
        // Back from the editor: the library shows what was edited there.
        if (mode == kShown)
            CopyNameAndPoints(*m_curve, *m_library.GetCurveAt(choice));
    } else {
        FindOrCreateChoice();
    }
    // A missing, negative choice is clamped to 0 and shows the first page.
    ScrollToPage(std::max(GetChoice(), 0) / kTilesPerPage);
    emit commandsChanged();
    // The curve just set is taken as what the instrument holds, so the next send carries only
    // later changes.
    m_lastSent = m_curve->Points();
    emit listChanged();
    ReportChoice();
}

bool CEdCurveChooser::ChoiceLosesCurve(int choice, int mode) const
{
    // A fixed entry never takes another curve: its tile would show what its file does not hold,
    // and choosing it for another memory would send that curve. The memory's curve gets an
    // entry of its own instead. At creation the memories hold what the defaults point at.
    if (mode == kCreated || IsEditable(choice))
        return false;
    // A fixed entry stays the choice only when its stored curve equals the memory's curve.
    return !m_library.GetCurveAt(choice)->IsEqual(m_curve);
}

void CEdCurveChooser::FindOrCreateChoice()
{
    const int memory = m_curveMemory;
    // The choice is cleared first. If appending fails, the memory is left with no choice rather
    // than with its old one.
    m_library.SetChoice(memory, CEdCurveLibrary::kNoChoice);
    // An existing entry with an equal curve is reused. Otherwise a new entry is built on the
    // template, carrying this curve's name and points and the kind for the current mode.
    const int equal = m_library.FindEqual(*m_curve);
    if (equal >= 0) {
        m_library.SetChoice(memory, equal);
        return;
    }
    auto entryCurve = TemplateCurve();
    CopyNameAndPoints(*m_curve, *entryCurve);
    try {
        m_library.SetChoice(memory, m_library.AppendNew(std::move(entryCurve), NewEntryKind()));
    } catch (const CEdFileException& error) {
        ReportFileError(error);
    }
    emit commandsChanged();
}

void CEdCurveChooser::RemoveUserCurves()
{
    EndRename();
    // Removing entries shifts indices. A memory whose choice became invalid gets one found or
    // created again.
    m_library.RemoveKind(CEdTouchCurveInfo::User);
    // A memory that had chosen a user curve finds it again among the others, or as a demo curve.
    if (m_curve && !m_library.IsValidIndex(m_library.GetChoice(m_curveMemory)))
        FindOrCreateChoice();
    LastPage();
    emit commandsChanged();
    emit listChanged();
    ReportChoice();
}

void CEdCurveChooser::ApplyLibraryCurve(const CEdTouchCurveData* source)
{
    if (!m_curve || !source)
        return;
    // When the curves differ, the memory's current curve is kept in the compare before being
    // overwritten, so it can be played back against the new one.
    const bool differs = !source->IsEqual(m_curve);
    if (differs)
        m_compare.SetOther(*m_curve);
    CopyNameAndPoints(*source, *m_curve);
    m_curve->ClearHistory();
    // After the copy: the footer words what sounds from the memory's curve.
    if (differs)
        emit compareChanged();
}

bool CEdCurveChooser::SaveCurrentCurve()
{
    return SaveChosenEntry();
}

bool CEdCurveChooser::SaveChosenEntry()
{
    // The entry of the memory whose curve is held: while the screen is hidden, it is not
    // handed the curve of a memory chosen since.
    return SaveEntry(m_library.GetChoice(m_curveMemory));
}

bool CEdCurveChooser::SaveEntry(int index)
{
    if (!m_curve)
        return false;
    try {
        return m_library.Save(index, *m_curve, DemoMode());
    } catch (const CEdFileException& error) {
        ReportFileError(error);
        return false;
    }
}

// ---- Choosing ------------------------------------------------------------------------------

void CEdCurveChooser::ReportChoice()
{
    const int choice = GetChoice();
    if (choice == m_reportedChoice)
        return;
    m_reportedChoice = choice;
    emit choiceChanged(choice);
}

void CEdCurveChooser::Choose(int index)
{
    // Nothing changes without a valid index and a ready instrument.
    if (!m_library.IsValidIndex(index) || !EnsureReady())
        return;
    EndCompare();
    m_renameTimer.stop();
    EndRename();
    // The order matters here. SaveChosenEntry writes to the entry still chosen for m_curveMemory,
    // so it must run before the choice moves to index.
    SaveChosenEntry();
    ApplyLibraryCurve(m_library.GetCurveAt(index));
    m_library.SetChoice(CurrentMemory(), index);
    emit commandsChanged();
    emit tilesChanged();
    ReportChoice();
    // Restarting the send timer on each choice means a quick run of choices sends only the last
    // one.
    StartSendTimer();
}

bool CEdCurveChooser::ChooseTile(int tile)
{
    if (tile != GetChoice())
        Choose(tile);
    // Returns whether the tile ended up chosen, which is false when Choose declined.
    return tile == GetChoice();
}

void CEdCurveChooser::ClickTile(int tile, bool closedRename)
{
    if (tile < 0)
        return;
    if (tile != GetChoice()) {
        Choose(tile);
        return;
    }
    // A second click on the already chosen editable tile starts the rename delay, unless
    // closedRename is set.
    if (!closedRename && IsEditable(tile))
        m_renameTimer.start();
}

void CEdCurveChooser::DoubleClickTile(int tile)
{
    // The delayed rename started by the first click of a double click is cancelled here.
    m_renameTimer.stop();
    if (tile < 0)
        return;
    if (tile != GetChoice())
        Choose(tile);
    if (tile == GetChoice() && IsEditable(tile)) {
        EndRename();
        emit editorRequested();
    }
}

void CEdCurveChooser::MoveKey(CEdCurveLibrary::Move move)
{
    // Move keys are ignored while a page is still scrolling.
    if (IsScrolling() || !EnsureReady())
        return;
    EndCompare();
    const int target = CEdCurveLibrary::MoveTarget(GetChoice(), m_library.GetCount(), move);
    // A negative target leaves the choice, the page and the instrument as they were.
    if (target < 0)
        return;
    m_renameTimer.stop();
    EndRename();
    SaveChosenEntry();
    ApplyLibraryCurve(m_library.GetCurveAt(target));
    m_library.SetChoice(CurrentMemory(), target);
    ScrollToPage(target / kTilesPerPage);
    emit commandsChanged();
    emit tilesChanged();
    ReportChoice();
    // The send waits for MoveKeyReleased, so holding a key sends once at the end instead of at
    // every step.
    m_keyMovePending = true;
}

void CEdCurveChooser::MoveKeyReleased()
{
    // Only a key that moved the choice sends, and it does so even when released before the page
    // has finished scrolling.
    if (m_keyMovePending)
        StartSendTimer();
    m_keyMovePending = false;
}

// ---- Commands ------------------------------------------------------------------------------

bool CEdCurveChooser::AppendAndChoose(std::unique_ptr<CEdTouchCurveData> curve)
{
    int index = -1;
    try {
        // When AppendNew throws, the choice and m_curve are left untouched.
        index = m_library.AppendNew(std::move(curve), NewEntryKind());
    } catch (const CEdFileException& error) {
        ReportFileError(error);
        return false;
    }
    ApplyLibraryCurve(m_library.GetCurveAt(index));
    m_library.SetChoice(CurrentMemory(), index);
    // Saved after the choice moves, so the new entry is written with m_curve's name and points.
    SaveChosenEntry();
    return true;
}

void CEdCurveChooser::New()
{
    if (!CanAddEntry() || !m_curve || !EnsureReady())
        return;
    EndRename();
    EndCompare();
    auto curve = TemplateCurve();

    curve->SetName(kNewCurveName);
    // The inner points are cleared to kNoPoint and the last is set to 127. Only the template's
    // first point and the top end remain.
    for (int in = 1; in < CEdTouchCurveData::kEntryCount - 1; ++in)
        curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
    curve->SetPoint(CEdTouchCurveData::kEntryCount - 1, 127);
    if (!AppendAndChoose(std::move(curve)))
        return;
    emit commandsChanged();
    LastPage();
    emit listChanged();
    ReportChoice();
    StartSendTimer();
}

void CEdCurveChooser::Duplicate()
{
    if (!CanAddEntry() || !m_curve || !EnsureReady())
        return;
    EndRename();
    EndCompare();
    const CEdTouchCurveInfo* source = m_library.GetEntry(GetChoice());
    if (!source)
        return;
    auto curve = std::make_unique<CEdTouchCurveData>();
    CopyNameAndPoints(*source->data, *curve);
    curve->SetReserved(source->data->GetReserved());
    // The suffix is added before the name is cut to kMaxNameLength, so a long name may lose part
    // or all of "_copy".
    curve->SetName((source->data->GetName() + kCopySuffix).left(kMaxNameLength));
    if (!AppendAndChoose(std::move(curve)))
        return;
    LastPage();
    emit commandsChanged();
    emit listChanged();
    ReportChoice();
    StartSendTimer();
}

void CEdCurveChooser::Edit()
{
    EndRename();
    if (IsEditable(GetChoice()))
        emit editorRequested();
}

void CEdCurveChooser::Delete()
{
    if (!EnsureReady())
        return;
    const int choice = GetChoice();
    if (!IsEditable(choice))
        return;
    // The memory always keeps an entry for its curve: the only entry is not deleted.
    const int neighbour = CEdCurveLibrary::DeleteNeighbour(choice, m_library.GetCount());
    if (neighbour < 0)
        return;
    EndRename();
    EndCompare();
    const QString path = CEdCurveLibrary::PathOf(*m_library.GetEntry(choice));
    const bool wasLast = choice == m_library.GetCount() - 1;
    // The neighbour's curve is applied while both indices are still valid; the removal follows.
    ApplyLibraryCurve(m_library.GetCurveAt(neighbour));
    m_library.RemoveAt(choice);
    // Deleting the last entry moves the choice back one place; otherwise the next entry slides
    // into the same index. With five entries, deleting index 4 chooses 3, while deleting index 2
    // keeps 2, now holding the former third entry.
    const int newChoice = wasLast ? choice - 1 : choice;
    m_library.SetChoice(CurrentMemory(), newChoice);
    emit commandsChanged();
    ScrollToPage(newChoice / kTilesPerPage);
    // The file goes after the entry. A failure is only reported and does not restore the entry.
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        EdMessageBox(QStringLiteral("Cannot delete the curve file: %1").arg(QDir::toNativeSeparators(path)));
    emit listChanged();
    // Another curve stands at the chosen place now, also where the place stayed the same.
    m_reportedChoice = -1;
    ReportChoice();
    StartSendTimer();
}

void CEdCurveChooser::Rename()
{
    EndRename();
    if (IsEditable(GetChoice()))
        BeginRename();
}

// ---- Pages ---------------------------------------------------------------------------------

int CEdCurveChooser::PageCount() const
{
    // There is always at least one page. A count of exactly kTilesPerPage gives 1 page, and
    // kTilesPerPage + 1 gives 2.
    return std::max(0, m_library.GetCount() - 1) / kTilesPerPage + 1;
}

void CEdCurveChooser::ScrollToPage(int page)
{
    IEdDeviceAccess* device = m_host.Device();
    // Without a ready instrument or demo mode the page stays put, and neither the buttons nor the
    // tiles are updated.
    if (!device || !(device->IsDeviceReady() || device->IsDemoMode()))
        return;
    StopScrolling();
    const int pages = PageCount();
    // Out-of-range pages are clamped. The target is an offset of page * kPageWidth, which
    // StepScroll approaches.
    page = std::clamp(page, 0, pages - 1);
    m_scrollTarget = page * kPageWidth;
    emit nextPageShown(pages > 1 && page < pages - 1);
    emit previousPageShown(pages > 1 && page > 0);
    if (m_scrollOffset != m_scrollTarget)
        m_scrollTimer.start();
    emit tilesChanged();
}

void CEdCurveChooser::StepScroll()
{
    // The offset moves by kScrollStep toward the target without overshooting it, and the timer
    // stops once the target is reached.
    if (m_scrollOffset < m_scrollTarget)
        m_scrollOffset = std::min(m_scrollOffset + kScrollStep, m_scrollTarget);
    else
        m_scrollOffset = std::max(m_scrollOffset - kScrollStep, m_scrollTarget);
    emit tilesChanged();
    if (m_scrollOffset == m_scrollTarget)
        StopScrolling();
}

void CEdCurveChooser::StopScrolling()
{
    m_scrollTimer.stop();
}

void CEdCurveChooser::NextPage()
{
    EndRename();
    ScrollToPage(std::min(CurrentPage() + 1, PageCount() - 1));
}

void CEdCurveChooser::PreviousPage()
{
    EndRename();
    ScrollToPage(std::max(CurrentPage() - 1, 0));
}

void CEdCurveChooser::LastPage()
{
    EndRename();
    // Next-page is hidden first. ScrollToPage emits it again when it runs, but if it returns early
    // the button stays hidden.
    emit nextPageShown(false);
    ScrollToPage(PageCount() - 1);
}

// ---- Renaming ------------------------------------------------------------------------------

void CEdCurveChooser::BeginRename()
{
    const int choice = GetChoice();
    if (IsRenaming() || !m_curve || !IsEditable(choice) || !EnsureReady())
        return;
    // The typed text starts as the current name, so ending a rename without typing changes
    // nothing.
    m_rename = RenameState{choice, m_curve->GetName()};
    emit renameStarted(choice, m_curve->GetName());
}

void CEdCurveChooser::SetTypedName(const QString& name)
{
    if (m_rename)
        m_rename->typed = name;
}

bool CEdCurveChooser::EndRename()
{
    if (!m_rename)
        return false;
    // m_rename is cleared before any signal is emitted, so an EndRename reached again from a
    // renameEnded handler returns false.
    const RenameState rename = *std::exchange(m_rename, std::nullopt);
    emit renameEnded();
    CEdTouchCurveInfo* entry = m_library.GetEntry(rename.index);
    // An empty name would leave a tile nobody can tell apart: the old name stays.
    const QString& text = rename.typed;
    // A blank, unchanged or unsendable name is not applied. The curve and its entry are renamed
    // together and the name is sent.
    if (m_curve && entry && !text.trimmed().isEmpty() && text != m_curve->GetName() && EnsureReady()) {
        m_curve->SetName(text);
        entry->data->SetName(text);
        SendName();
        emit entryRenamed(rename.index);
    }
    // The entry is saved even when the name stayed the same.
    SaveEntry(rename.index);
    emit tilesChanged();
    return true;
}

void CEdCurveChooser::CancelRename()
{
    if (!m_rename)
        return;
    m_rename.reset();
    emit renameEnded();
    emit tilesChanged();
}

// ---- Sending -------------------------------------------------------------------------------

bool CEdCurveChooser::SendName()
{
    IEdDeviceAccess* device = m_host.Device();
    if (!device || !m_curve)
        return false;
    return device->Send(EdMakeCurveNameMessage(m_curve->GetName()));
}

bool CEdCurveChooser::SendCurve()
{
    IEdDeviceAccess* device = m_host.Device();
    if (!device || !m_curve)
        return false;
    EndCompare();
    const bool nameSent = SendName();
    // Only points that differ from m_lastSent are sent.
    const bool pointsSent = SendCurveDifferences(*device, *m_curve, m_lastSent);
    // After a failed send the instrument's table is unknown; the next send compares with what
    // it last surely got.
    if (nameSent && pointsSent)
        m_lastSent = m_curve->Points();
    return nameSent && pointsSent;
}

// ---- Files elsewhere -----------------------------------------------------------------------

bool CEdCurveChooser::Import(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    // Every file is read before the library is touched. A single refused file cancels the whole
    // import.
    std::vector<std::unique_ptr<CEdTouchCurveData>> curves;
    QStringList refused;
    for (const QString& path : paths) {
        try {
            curves.push_back(EdImportCurveFile(path));
        } catch (const CEdFileException& error) {
            refused.append(FileErrorText(error));
        }
    }
    const QString nothing = EdCurveExchangeMessage(EdCurveExchangeText::kNothingImported, m_exchangeTexts, {});
    if (!refused.isEmpty()) {
        EdMessageBox(nothing + QLatin1Char('\n') + refused.join(QLatin1Char('\n')));
        return false;
    }
    // The limit counts existing entries plus the new ones, so an import that would pass
    // kMaxCreatedEntries adds nothing.
    if (m_library.GetCount() + static_cast<int>(curves.size()) > CEdCurveLibrary::kMaxCreatedEntries) {
        EdMessageBox(EdCurveExchangeMessage(EdCurveExchangeText::kLibraryFull, m_exchangeTexts,
                                            {QString::number(CEdCurveLibrary::kMaxCreatedEntries)}));
        return false;
    }
    EndRename();
    const int before = m_library.GetCount();
    for (auto& curve : curves) {
        try {
            m_library.AppendNew(std::move(curve), NewEntryKind());
        } catch (const CEdFileException& error) {
            // All or nothing: the entries this import made leave with their files.
            while (m_library.GetCount() > before) {
                const QString path = CEdCurveLibrary::PathOf(*m_library.GetEntry(m_library.GetCount() - 1));
                m_library.RemoveAt(m_library.GetCount() - 1);
                QFile::remove(path);
            }
            EdMessageBox(nothing + QLatin1Char('\n') + FileErrorText(error));
            return false;
        }
    }
    emit commandsChanged();
    LastPage();
    emit listChanged();
    return true;
}

bool CEdCurveChooser::ExportChosen(const QString& path)
{
    const CEdTouchCurveInfo* entry = m_library.GetEntry(GetChoice());
    if (!entry || !entry->data || path.isEmpty())
        return false;
    try {
        // The format follows the extension: ".csv" in any case gives CSV, anything else gives TCV.
        if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            EdExportCurveCsv(path, *entry->data);
        else
            EdExportCurveTcv(path, *entry->data);
    } catch (const CEdFileException& error) {
        ReportFileError(error);
        return false;
    }
    return true;
}

bool CEdCurveChooser::ExportAll(const QString& folder)
{
    std::vector<std::pair<QString, const CEdTouchCurveData*>> curves;
    for (int i = 0; i < m_library.GetCount(); ++i) {
        // Only editable entries are exported. When there are none, the result is false and no
        // folder is written.
        if (IsEditable(i))
            curves.emplace_back(m_library.GetEntry(i)->fileName, m_library.GetCurveAt(i));
    }
    if (curves.empty())
        return false;
    try {
        EdExportCurvesToFolder(folder, curves);
    } catch (const CEdFileException& error) {
        ReportFileError(error);
        return false;
    }
    return true;
}

// ---- Comparing -----------------------------------------------------------------------------

bool CEdCurveChooser::BeginCompare()
{
    if (IsComparing() || !m_curve || !m_compare.HasOther() || !EnsureReady())
        return false;
    IEdDeviceAccess* device = m_host.Device();
    if (!device)
        return false;
    // A choice still waiting for its send is what the instrument is to hold first.
    if (m_sendTimer.isActive()) {
        // A pending send is flushed first, so the instrument holds the chosen curve before the
        // compare plays the other one.
        m_sendTimer.stop();
        SendCurve();
    }
    if (!m_compare.Press(*device, m_curveMemory, m_lastSent))
        return false;
    emit compareChanged();
    return true;
}

void CEdCurveChooser::EndCompare()
{
    if (!IsComparing() || !m_curve)
        return;
    // A copy of the table is kept from before Release. If any message fails, m_lastSent goes back
    // to it, so the next SendCurve compares against that earlier table.
    const CEdTouchCurveData::Table other = m_lastSent;
    const std::vector<CEdSysExMessage> messages = m_compare.Release(*m_curve, m_lastSent);
    bool sent = true;
    if (IEdDeviceAccess* device = m_host.Device()) {
        for (const CEdSysExMessage& message : messages)
            sent = device->Send(message) && sent;
    } else {
        // Without a device, the release counts as sent only when there was nothing to send.
        sent = messages.empty();
    }
    // What may not have arrived goes again with the next send.
    if (!sent)
        m_lastSent = other;
    emit compareChanged();
}

std::optional<std::pair<int, std::vector<CEdSysExMessage>>> CEdCurveChooser::DetachCompare()
{
    if (!IsComparing() || !m_curve)
        return std::nullopt;
    const int memory = m_compare.HeldMemory();
    // Released as in EndCompare, but the messages are handed to the caller with the held memory
    // instead of being sent.
    auto messages = m_compare.Release(*m_curve, m_lastSent);
    emit compareChanged();
    return std::pair{memory, std::move(messages)};
}

void CEdCurveChooser::LoseCompare()
{
    if (!IsComparing() || !m_curve)
        return;
    // The compare is given up without sending anything to the instrument.
    m_compare.Lose(*m_curve);
    emit compareChanged();
}

std::optional<std::pair<int, std::vector<CEdSysExMessage>>> CEdCurveChooser::TakeCompareReturn()
{
    return m_compare.TakeReturn();
}

void CEdCurveChooser::StartSendTimer()
{
    m_sendTimer.start();
}

// ---- Timers --------------------------------------------------------------------------------

const QTimer* CEdCurveChooser::TimerOf(int id) const
{
    switch (id) {
    case kScrollTimer:
        return &m_scrollTimer;
    case kRenameTimer:
        return &m_renameTimer;
    case kSendTimer:
        return &m_sendTimer;
    default:
        return nullptr;
    }
}

bool CEdCurveChooser::IsTimerRunning(int id) const
{
    const QTimer* timer = TimerOf(id);
    return timer && timer->isActive();
}

void CEdCurveChooser::FireTimer(int id)
{
    // The const lookup is reused, and the cast is undone because the timers belong to this
    // non-const object.
    QTimer* timer = const_cast<QTimer*>(std::as_const(*this).TimerOf(id));
    if (!timer || !timer->isActive())
        return;
    // A single-shot timer is stopped first, as if it had fired; the repeating scroll timer keeps
    // running.
    if (timer->isSingleShot())
        timer->stop();
    OnTimer(id);
}

void CEdCurveChooser::OnTimer(int id)
{
    switch (id) {
    case kScrollTimer:
        StepScroll();
        break;
    case kRenameTimer:
        BeginRename();
        break;
    case kSendTimer:
        SendCurve();
        break;
    default:
        break;
    }
}
