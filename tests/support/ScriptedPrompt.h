#pragma once
// A prompt for tests: installed while it lives, it answers every question,
// message, file chooser and modal dialog from a script written before the
// command runs, and records what was asked. A prompt the script does not
// expect fails the test (and gets the cautious answer: Cancel, no file), and
// so does a scripted answer nobody asked for by the time the prompt goes.
// Progress is no question: it is recorded (shown()) and keeps going unless
// the script cancels it at a chosen update.
//
//   ScriptedPrompt prompt;
//   prompt.answerSaveQuestion(SaveChangesAnswer::Discard).answerQuestion(true);
//   frame->NewDocument(true);
//   EXPECT_EQ(prompt.asked().size(), 2u);
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/UserPrompt.h"

class ScriptedPrompt : public IUserPrompt {
public:
    enum class Kind { Question, SaveQuestion, OverwriteQuestion, Message, OpenFile, SaveFile, Modal, PageSetup, Print };

    // One prompt as it was shown.
    struct Asked {
        Asked(Kind kind, const wchar_t* message, const wchar_t* caption,
              PromptMessageKind messageKind = PromptMessageKind::Information)
            : kind(kind), message(message), caption(caption), messageKind(messageKind)
        {
        }
        Kind kind;
        std::wstring message; // the question or message; a chooser's title
        std::wstring caption;
        PromptMessageKind messageKind; // messages only
        std::wstring folder;           // choosers only
        std::wstring wildcard;         // choosers only
    };

    ScriptedPrompt() : previous(setUserPrompt(this)) {}
    ~ScriptedPrompt() override
    {
        setUserPrompt(previous);
        for (const Answer& left : script)
            ADD_FAILURE() << "a scripted " << name(left.kind) << " was never asked for";
    }
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    // The script, in the order the prompts come.
    ScriptedPrompt& answerQuestion(bool ok)
    {
        Answer answer(Kind::Question);
        answer.ok = ok;
        return add(std::move(answer));
    }
    ScriptedPrompt& answerSaveQuestion(SaveChangesAnswer choice)
    {
        Answer answer(Kind::SaveQuestion);
        answer.save = choice;
        return add(std::move(answer));
    }
    ScriptedPrompt& answerOverwriteQuestion(OverwriteAnswer choice)
    {
        Answer answer(Kind::OverwriteQuestion);
        answer.overwrite = choice;
        return add(std::move(answer));
    }
    ScriptedPrompt& acknowledgeMessage() { return add(Answer(Kind::Message)); }
    // An empty path cancels the chooser.
    ScriptedPrompt& chooseFileToOpen(const std::wstring& path)
    {
        Answer answer(Kind::OpenFile);
        answer.path = path;
        return add(std::move(answer));
    }
    // filter: the index of the filter the user chose (the kind of file).
    ScriptedPrompt& chooseFileToSave(const std::wstring& path, int filter = 0)
    {
        Answer answer(Kind::SaveFile);
        answer.path = path;
        answer.filter = filter;
        return add(std::move(answer));
    }
    // The prompt scripted last runs run while it is up, before it answers,
    // as the toolkit's box lets events come meanwhile (run may show a modal
    // dialog of its own to stand for the box's loop).
    ScriptedPrompt& whileAsked(std::function<void()> run)
    {
        if (script.empty())
            ADD_FAILURE() << "whileAsked with nothing scripted";
        else
            script.back().during = std::move(run);
        return *this;
    }
    // run gets the dialog, not yet shown, and returns how it ended; it may
    // set the dialog's controls first, or show it with showModalWith.
    ScriptedPrompt& answerModal(std::function<int(wxDialog&)> run)
    {
        Answer answer(Kind::Modal);
        answer.modal = std::move(run);
        return add(std::move(answer));
    }

    // The page setup dialog: OK or Cancel; choose may change the data first
    // (paper, orientation, margins), as the user would before OK.
    ScriptedPrompt& answerPageSetup(bool ok, std::function<void(wxPageSetupDialogData&)> choose = {})
    {
        Answer answer(Kind::PageSetup);
        answer.ok = ok;
        answer.pageSetup = std::move(choose);
        return add(std::move(answer));
    }
    // The print dialog and the printing: printed, or cancelled.
    ScriptedPrompt& answerPrint(bool printed)
    {
        return answerPrintWith([printed](wxPrintout&) { return printed; });
    }
    // run gets the printout (it may print it onto a device context of its
    // own) and says whether it was printed.
    ScriptedPrompt& answerPrintWith(std::function<bool(wxPrintout&)> run)
    {
        Answer answer(Kind::Print);
        answer.print = std::move(run);
        return add(std::move(answer));
    }

    // Progress, as the work showed it.
    struct Progress {
        std::wstring caption;
        std::wstring message;
        bool cancellable = false;
        std::vector<float> updates;
        bool ended = false;
    };
    // The progress answers false (the user cancelled) at the update-th update
    // from now on, counted from 1 over every progress shown.
    ScriptedPrompt& cancelProgressAt(size_t update)
    {
        cancelAtUpdate = updatesSeen + update;
        return *this;
    }
    // Runs at each update before it answers, as the toolkit's dialog lets
    // posted calls and timers run.
    ScriptedPrompt& duringProgress(std::function<void()> run)
    {
        onUpdate = std::move(run);
        return *this;
    }
    const std::vector<Progress>& progressShown() const { return progressRecord; }

    const std::vector<Asked>& asked() const { return record; }
    // The kinds asked, in order.
    std::vector<Kind> askedKinds() const
    {
        std::vector<Kind> kinds;
        for (const Asked& one : record)
            kinds.push_back(one.kind);
        return kinds;
    }
    // Scripted answers not used yet.
    size_t pending() const { return script.size(); }
    void forget() { record.clear(); }

    static const char* name(Kind kind)
    {
        switch (kind) {
        case Kind::Question:
            return "question";
        case Kind::SaveQuestion:
            return "save question";
        case Kind::OverwriteQuestion:
            return "overwrite question";
        case Kind::Message:
            return "message";
        case Kind::OpenFile:
            return "open-file chooser";
        case Kind::SaveFile:
            return "save-file chooser";
        case Kind::Modal:
            return "modal dialog";
        case Kind::PageSetup:
            return "page setup";
        case Kind::Print:
            return "print dialog";
        }
        return "prompt";
    }

    // IUserPrompt
    bool askOkCancel(const kel::core::stringw& message, const kel::core::stringw& caption) override
    {
        Answer* answer = next(Asked(Kind::Question, message.c_str(), caption.c_str()));
        return answer && answer->ok;
    }
    SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw& message,
                                           const kel::core::stringw& caption) override
    {
        Answer* answer = next(Asked(Kind::SaveQuestion, message.c_str(), caption.c_str()));
        return answer ? answer->save : SaveChangesAnswer::Cancel;
    }
    OverwriteAnswer askOverwriteOrSaveElsewhere(const kel::core::stringw& message,
                                                const kel::core::stringw& caption) override
    {
        Answer* answer = next(Asked(Kind::OverwriteQuestion, message.c_str(), caption.c_str()));
        return answer ? answer->overwrite : OverwriteAnswer::Cancel;
    }
    void tell(const kel::core::stringw& message, const kel::core::stringw& caption, PromptMessageKind kind) override
    {
        next(Asked(Kind::Message, message.c_str(), caption.c_str(), kind));
    }
    kel::core::stringw chooseFileToOpen(const SFileChoice& choice) override
    {
        return chooser(Kind::OpenFile, choice, nullptr);
    }
    kel::core::stringw chooseFileToSave(const SFileChoice& choice, int* chosenFilter) override
    {
        return chooser(Kind::SaveFile, choice, chosenFilter);
    }
    int runModal(wxDialog& dialog) override
    {
        Answer* answer = next(Asked(Kind::Modal, L"", L""));
        // wxID_CANCEL (5101) without the toolkit's header.
        return answer && answer->modal ? answer->modal(dialog) : 5101;
    }
    bool choosePageSetup(wxPageSetupDialogData& data) override
    {
        Answer* answer = next(Asked(Kind::PageSetup, L"", L""));
        if (!answer || !answer->ok)
            return false;
        if (answer->pageSetup)
            answer->pageSetup(data);
        return true;
    }
    bool print(wxPrintout& printout, wxPrintDialogData&) override
    {
        Answer* answer = next(Asked(Kind::Print, L"", L""));
        return answer && answer->print && answer->print(printout);
    }

    void beginProgress(const kel::core::stringw& caption, const kel::core::stringw& message, bool cancellable) override
    {
        if (!progressRecord.empty() && !progressRecord.back().ended)
            ADD_FAILURE() << "a progress began while another was shown";
        Progress shown;
        shown.caption = caption.c_str();
        shown.message = message.c_str();
        shown.cancellable = cancellable;
        progressRecord.push_back(shown);
    }
    bool updateProgress(float fraction) override
    {
        if (progressRecord.empty() || progressRecord.back().ended) {
            ADD_FAILURE() << "a progress update outside beginProgress and endProgress";
            return true;
        }
        progressRecord.back().updates.push_back(fraction);
        ++updatesSeen;
        if (onUpdate)
            onUpdate();
        return updatesSeen != cancelAtUpdate;
    }
    void endProgress() override
    {
        if (progressRecord.empty() || progressRecord.back().ended)
            ADD_FAILURE() << "endProgress without a progress shown";
        else
            progressRecord.back().ended = true;
    }

private:
    struct Answer {
        explicit Answer(Kind kind) : kind(kind) {}
        Kind kind;
        bool ok = false;
        SaveChangesAnswer save = SaveChangesAnswer::Cancel;
        OverwriteAnswer overwrite = OverwriteAnswer::Cancel;
        std::wstring path;
        int filter = 0;
        std::function<int(wxDialog&)> modal;
        std::function<void(wxPageSetupDialogData&)> pageSetup;
        std::function<bool(wxPrintout&)> print;
        std::function<void()> during;
    };

    ScriptedPrompt& add(Answer answer)
    {
        script.push_back(std::move(answer));
        return *this;
    }

    // Records the prompt and takes the next scripted answer when it is of the
    // same kind; null (a test failure) otherwise. A scripted answer of another
    // kind is dropped with it: the script is out of step, one failure says so.
    Answer* next(Asked asked)
    {
        record.push_back(asked);
        if (script.empty() || script.front().kind != asked.kind) {
            ADD_FAILURE() << "unscripted " << name(asked.kind) << ": \"" << narrow(asked.message) << "\""
                          << (script.empty() ? "" : std::string(", the script expects a ") + name(script.front().kind));
            if (!script.empty())
                script.pop_front();
            return nullptr;
        }
        current = std::move(script.front());
        script.pop_front();
        if (current.during) {
            // Prompts asked meanwhile take their own answers; this one keeps its.
            Answer answering = std::move(current);
            answering.during();
            current = std::move(answering);
        }
        return &current;
    }

    kel::core::stringw chooser(Kind kind, const SFileChoice& choice, int* chosenFilter)
    {
        Asked asked(kind, choice.message.c_str(), L"");
        asked.folder = choice.folder.c_str();
        asked.wildcard = choice.wildcard.c_str();
        Answer* answer = next(asked);
        if (answer && chosenFilter)
            *chosenFilter = answer->filter;
        return answer ? kel::core::stringw(answer->path.c_str()) : kel::core::stringw();
    }

    static std::string narrow(const std::wstring& text)
    {
        std::string out;
        for (wchar_t unit : text)
            out += unit < 128 ? static_cast<char>(unit) : '?';
        return out;
    }

    IUserPrompt* previous;
    std::deque<Answer> script;
    std::vector<Asked> record;
    Answer current{Kind::Question};
    std::vector<Progress> progressRecord;
    size_t cancelAtUpdate = 0;
    size_t updatesSeen = 0;
    std::function<void()> onUpdate;
};

inline std::ostream& operator<<(std::ostream& os, ScriptedPrompt::Kind kind)
{
    return os << ScriptedPrompt::name(kind);
}
