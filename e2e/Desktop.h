// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"
#include "e2e/DesktopEntry.h"
#include "e2e/EndToEndFailure.h"
#include "e2e/TopWindow.h"

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

// The screen a game is played on, as a person sees and works it: the
// program's windows and their pixels, the pointer and the keyboard, and what
// a window manager does for the person. One is made for each game; everything
// it started ends when it is destroyed.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Where the player's own files are kept, readable by the desktop's programs.
    virtual std::filesystem::path PlayerFolder() const = 0;
    // The installed `tree` as the desktop's programs reach it: the tree
    // itself, or a copy where they run as an account that may not reach the
    // test's own folders.
    virtual std::filesystem::path Reachable(std::filesystem::path const& tree) = 0;
    // Starts `program` (a path) with `arguments` as a program of this
    // desktop's session: `environment` with the display's own variables added.
    virtual std::unique_ptr<ChildProcess> Launch(std::string const& program, std::vector<std::string> const& arguments,
        QProcessEnvironment environment, std::string const& logPath)
        = 0;
    // The name of `entry` that this window system matches a window's Class
    // against to show the entry's icon and name for it.
    virtual std::string EntryClass(DesktopEntry const& entry) const = 0;
    // Whether a window opens where the program asks (X11), or where the
    // compositor places it (Wayland).
    virtual bool PlacesWindowsAsAsked() const = 0;

    // The whole screen, at 0, 0, in logical pixels.
    virtual QRect Screen() = 0;
    // Device pixels per logical pixel, each way.
    virtual int Scale() const = 0;
    // Whether the screen's scale can change while the window system runs.
    virtual bool ScaleCanChange() const { return false; }
    // Gives the screen `scale` device pixels a logical pixel, as a desktop's
    // display settings do, and returns once the window system has made it
    // so. The screen keeps its device pixels, so its size in logical pixels
    // changes. Only where ScaleCanChange().
    virtual void SetScale(int /*scale*/)
    {
        throw EndToEndFailure("this window system cannot change the screen's scale while it runs");
    }
    // The shown windows of process `pid`, from the bottom of the stack to the top.
    virtual std::vector<TopWindow> WindowsOf(pid_t pid) = 0;
    // The device pixels of the logical `area` of the screen as they are shown now.
    virtual QImage Grab(QRect area) = 0;

    // Moves the pointer to `point` on the screen and clicks the left button.
    virtual void Click(QPoint point) = 0;
    // Presses and releases keys named as X11 names them ("Return", "ctrl+a").
    virtual void Key(std::string const& keys) = 0;
    // Types `text` key by key into the window that has the keyboard focus.
    virtual void Type(std::string const& text) = 0;

    // What a window manager does when the close button is pressed.
    virtual void RequestClose(TopWindow const& window) = 0;
    // Gives `window` the keyboard focus, as a person does by bringing it to the front.
    virtual void Focus(TopWindow const& window) = 0;
    virtual bool HasFocus(TopWindow const& window) = 0;
    // Minimises `window` as its frame's minimise button does, and says so;
    // false, doing nothing, where the desktop minimises no window (sway, or
    // an X screen without a window manager).
    virtual bool Minimise(TopWindow const&) { return false; }
};
