#pragma once

#include <QString>
#include <QStringList>

struct CEdRestoreResult;

// The one line a person reads after a restore, a load or a copy of user memories. The texts
// are templates with %1 for the memory numbers ("1" or "1, 2, 3") and, where it has one, %2;
// one memory and several have texts of their own, as a sentence about them differs.
namespace EdRestoreText {
enum Position {
    kRestored,             // %1 memory
    kRestoredMany,         // %1 memories
    kRestoredInEditor,     // demo mode
    kRestoredInEditorMany, //
    kNotChecked,           // written, but not read back
    kNotCheckedMany,       //
    kDiffers,              // %1 memory, %2 what differs
    kStoppedBeforeAny,     // %1 the memory it stopped at
    kStopped,              // %1 the memory it stopped at, %2 those restored before it
    kNoSuchMemory,         //
    kCount
};
} // namespace EdRestoreText

QStringList EdRestoreResultDefaultTexts();
// `texts` in the order of EdRestoreText::Position; a missing or null text is the default's.
QString EdRestoreResultText(const CEdRestoreResult& result, const QStringList& texts = {});
