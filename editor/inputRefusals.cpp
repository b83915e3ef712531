#include "editor/inputRefusals.h"

#include <string>

#include "core/filePathText.h"
#include "dialogs/UserPrompt.h"
#include "editor/InsertTool.h"
#include "render/imageFileCheck.h"
#include "texts/uiTexts.h"

using kel::core::stringw;
using kel::video::ImageFileProblem;

namespace {

stringw number(kel::u64 value)
{
    return stringw(std::to_wstring(value).c_str());
}

stringw tooLarge(const kel::video::SImageFileCheck& check)
{
    stringw reason(sDropReasonTooLargePart1);
    reason += number(static_cast<kel::u64>(check.width));
    reason += L" \u00d7 ";
    reason += number(static_cast<kel::u64>(check.height));
    reason += sDropReasonTooLargePart2;
    reason += number(kel::video::getMaxImageFilePixels() / 1000000u);
    reason += sDropReasonTooLargePart3;
    return reason;
}

} // namespace

namespace inputRefusals {

stringw describeRefusedDrop(const stringw& path)
{
    if (!InsertTool::isDroppableImageName(path))
        return sDropReasonNoPictureName;
    const kel::video::SImageFileCheck check = kel::video::checkImageFile(path);
    switch (check.problem) {
    case ImageFileProblem::Missing:
        return sDropReasonMissing;
    case ImageFileProblem::NotAFile:
        return sDropReasonNotAFile;
    case ImageFileProblem::NotReadable:
        return sDropReasonNotReadable;
    case ImageFileProblem::NotAPicture:
        return sDropReasonNotAPicture;
    case ImageFileProblem::TooLarge:
        return tooLarge(check);
    case ImageFileProblem::None:
        break;
    }
    // Nothing in the file says why: the reader's own limits, met while decoding.
    return sDropReasonUnread;
}

stringw makeRefusalMessage(const stringw& heading, const std::vector<stringw>& paths)
{
    if (paths.empty())
        return stringw();
    stringw message(heading);
    message += L"\n";
    for (const stringw& path : paths) {
        message += L"\n";
        message += kel::io::shownInMessage(path);
        message += L": ";
        message += describeRefusedDrop(path);
    }
    return message;
}

stringw makeRefusedDropMessage(const std::vector<stringw>& paths)
{
    return makeRefusalMessage(sDropRefused, paths);
}

void tellRefusedDrops(const std::vector<stringw>& paths)
{
    if (!paths.empty())
        getUserPrompt().tell(makeRefusedDropMessage(paths), sAppTitleShort, PromptMessageKind::Warning);
}

void tellPictureNotLoaded(const stringw& path)
{
    getUserPrompt().tell(makeRefusalMessage(sImageFileLoadErrorText, {path}), sAppTitleShort,
                         PromptMessageKind::Warning);
}

void tellPictureNotPasted()
{
    getUserPrompt().tell(sPasteNoPictures, sAppTitleShort, PromptMessageKind::Information);
}

} // namespace inputRefusals
