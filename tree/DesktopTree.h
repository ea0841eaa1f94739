// The tree view's lines kept in step with the desktop: one line per window, each level read when
// its node first opens and compared with the desktop again when something may have changed, with
// only the lines that differ inserted, moved or removed.
#pragma once

#include "DesktopWindows.h"
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class DesktopTree {
  public:
    // The program's image name for a process identifier.
    using ProgramNameOf = std::function<std::wstring(DWORD process)>;

    void Attach(HWND treeView, ProgramNameOf programName);
    // Empties the view and reads the top level again (and the message-only node).
    void Fill();
    void SetHiddenShown(bool shown);
    bool HiddenShown() const { return hiddenShown_; }
    // The handle notation ("%ld" or "0x%lx"); lines are redrawn in it.
    void SetNumberFormat(const char* format);
    void SetMessageOnlyLabel(const std::wstring& label);
    // What a line adds for a window whose thread does not take its messages.
    void SetNotRespondingLabel(const std::wstring& label);

    // Notifications of the view, handed on by its dialog.
    void OnItemExpanding(const NMTREEVIEWW& info);
    void OnDeleteItem(const NMTREEVIEWW& info);
    void OnGetDispInfo(NMTVDISPINFOW& info);
    // Custom draw: hidden windows' lines dimmed. Returns the custom draw answer.
    LRESULT OnCustomDraw(NMTVCUSTOMDRAW& draw);

    // Something may have changed on the level (an event named one of its windows): it is compared
    // again at the next Update.
    void MarkLevel(LevelKey level);
    // A window's own line may have changed (renamed, shown, hidden).
    void MarkLine(HWND window);
    // An event's window: its line and its level are looked at again.
    void MarkWindow(HWND window);
    bool HasMarks() const { return !markedLevels_.empty() || !markedLines_.empty(); }
    // Compares the marked levels and re-reads the marked lines.
    void UpdateMarked();
    // The safety net: every level that is read is compared, and the lines in view re-read.
    void UpdateAll();

    // Where the updates' levels are listed, when not where they are compared: a thread of the
    // window's, whose lists come back through ApplyLists. (Opening the tree or a node, and
    // revealing a window, still list at once.)
    using LevelsAsked = std::function<void(const std::vector<LevelKey>& levels, bool hiddenShown)>;
    void ListElsewhere(LevelsAsked ask) { listElsewhere_ = std::move(ask); }
    // Brings in lists read elsewhere, all in one batch of the view's changes. A list is dropped
    // when one begun later is already shown for its level, when it was read for the other setting
    // of hidden windows or cut short, or when its level is no longer read.
    void ApplyLists(const std::vector<LevelList>& lists);

    // The window's line, opening the nodes above it (each level compared first, so that a window
    // just made is found); 0 when the window is not in the tree (gone, or hidden while hidden
    // windows are not shown).
    // Later: a level that has no line yet on the way down (a window just made) is left to the
    // lister instead of listed now, and 0 given; the line is there once its list has come.
    enum class Listing { Now, Later };
    HTREEITEM Reveal(HWND window, Listing listing = Listing::Now);
    // Selects the line without it counting as the user's choice.
    void SelectQuietly(HTREEITEM item);
    // True while the tree itself changes the selection (a line removed, a line revealed).
    bool ChangingSelection() const { return quiet_ > 0; }

    HWND WindowOf(HTREEITEM item) const;
    HTREEITEM ItemOf(HWND window) const;
    bool IsMessageOnlyNode(HTREEITEM item) const { return item && item == messageNode_; }
    // The line as it reads now (for the tests and the find box).
    std::wstring LineText(HWND window);
    std::wstring ProgramName(DWORD process);
    size_t LineCount() const { return lines_.size(); }

  private:
    struct Line {
        HTREEITEM item = 0;
        LevelKey level = 0;
        bool childrenRead = false;
        bool factsRead = false;
        bool visible = true;
        bool hung = false;
        bool hasChildren = false;
        std::wstring text;
        std::wstring className;
        DWORD process = 0;
        DWORD readAt = 0; // GetTickCount of the last read
    };
    // A line asked for again within this time shows what was read.
    static constexpr DWORD freshForMs = 250;

    HTREEITEM ParentItemOf(LevelKey level) const;
    bool LevelRead(LevelKey level) const;
    void ReadChildren(HWND window);
    bool HasChildren(HWND window) const;
    // Brings the level's lines in line with the desktop, listing it now.
    void CompareLevel(LevelKey level);
    // Brings the level's lines in line with the list; inside a batch.
    void ApplyList(const LevelList& list);
    // The updates' levels: listed elsewhere when there is a lister, else compared now.
    void CompareLevels(const std::vector<LevelKey>& levels);
    bool HasLineOn(HWND window, LevelKey level) const;
    HTREEITEM InsertLine(HWND window, LevelKey level, HTREEITEM after);
    void RemoveLine(HWND window);
    void ReadFacts(HWND window, Line& line);
    // Reads the line again; true when what it shows changed.
    bool Reread(HWND window, Line& line);
    // Re-reads a line's text and visibility; redraws it when they changed.
    void RefreshLine(HWND window);
    void RefreshLinesInView();
    // Redraws the lines whose change was seen while they were asked for.
    void RedrawDue();
    std::wstring Format(HWND window, const Line& line);

    HWND view_ = 0;
    ProgramNameOf programName_;
    std::unordered_map<DWORD, std::wstring> programs_;
    std::unordered_map<HWND, Line> lines_;
    // The windows of each level that is read, in the order of their lines.
    std::unordered_map<LevelKey, std::vector<HWND>> levels_;
    // The number of the list each level's lines were last compared with.
    std::unordered_map<LevelKey, LONG> shownLists_;
    LevelsAsked listElsewhere_;
    std::unordered_set<HWND> markedLevels_; // level keys
    std::unordered_set<HWND> markedLines_;
    std::unordered_set<HWND> redrawDue_;
    HTREEITEM messageNode_ = 0;
    bool messageNodeRead_ = false;
    bool hiddenShown_ = true;
    std::wstring numberFormat_ = L"0x%lx";
    std::wstring messageOnlyLabel_ = L"Message-only windows";
    std::wstring notRespondingLabel_ = L"(not responding)";
    std::wstring dispText_; // what the view copies a line's text from
    int quiet_ = 0;
    int measuring_ = 0; // while the tree changes the view, which then measures lines
    // The view's changes of one batch are made with its drawing off: it otherwise lays out and
    // measures all its lines again for each one (milliseconds each under Wine, with thousands of
    // lines). Drawing goes off at the batch's first change and on again at its end.
    int batches_ = 0;
    bool redrawOff_ = false;
    void DrawingOff();
    struct Batch {
        explicit Batch(DesktopTree& tree) : tree_(tree) { ++tree_.batches_; }
        ~Batch();
        DesktopTree& tree_;
    };
    struct Measuring {
        explicit Measuring(int& depth) : depth_(depth) { ++depth_; }
        ~Measuring() { --depth_; }
        int& depth_;
    };
};
