#!/usr/bin/python3
"""What a screen reader finds in LURRIN over AT-SPI, as Orca finds it: run by
16_accessibility_over_at_spi.sh, on a private session bus with its own accessibility bus, while
the program runs with Qt's accessibility switched on.

  at_spi_check.py splash                 the splash, within its two seconds
  at_spi_check.py main                   the main window, its boxes, and reading the output box
  at_spi_check.py window TITLE           the information or the About window, once it is open
  at_spi_check.py events TEXT_FILE       the output box's events beside a stock QPlainTextEdit's,
                                         the keywords box's beside a stock QLineEdit's
  at_spi_check.py wayland [copy]         on a Wayland compositor: the splash, Generate, Copy

Each prints PASS lines for what it saw, and FAIL and exits 1 at the first fault. Keys are typed
with xdotool into the active window, as a user types them; buttons are pressed through their
AT-SPI action, as a screen reader user presses them.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = "lurrin"
STOCK = "stock_output_box"
MAIN_TITLE = "Brisvel - Completely Free Software - Check Out www.ostwick.example"
LOGO = "LURRIN, meta tag composer"
PASTE_PROMPT = "Now Cut And Paste The Text Below Into Your HTML Code Or Click Here ->"


class Fault(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Fault(message)


def passed(message):
    print(f"PASS at-spi: {message}", flush=True)


# --- finding things -------------------------------------------------------------------------

def pump(seconds):
    """Lets the events that have come in reach the listeners."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def application(name, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.05)
    raise Fault(f"no application '{name}' on the accessibility bus within {seconds} s")


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def window(app, title, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for child in app:
            if child is not None and child.name == title:
                return child
        time.sleep(0.05)
    raise Fault(f"no window '{title}' within {seconds} s; the windows are "
                f"{[c.name for c in app if c is not None]}")


def one(root, role, name):
    found = [a for a in descendants(root) if a.getRoleName() == role and a.name == name]
    check(len(found) == 1,
          f"expected one {role} named '{name}', found {len(found)}: "
          f"{[(a.getRoleName(), a.name) for a in descendants(root)]}")
    return found[0]


def targets(accessible, relation):
    for rel in accessible.getRelationSet():
        if rel.getRelationType() == relation:
            return [rel.getTarget(i) for i in range(rel.getNTargets())]
    return []


def whole_text(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names or "press" in names, f"'{button.name}' has no press action: {names}")
    action.doAction(names.index("Press") if "Press" in names else names.index("press"))


def focus(accessible):
    check(accessible.queryComponent().grabFocus(), f"'{accessible.name}' took no focus")
    wait_for(lambda: accessible.getState().contains(pyatspi.STATE_FOCUSED), 60,
             f"'{accessible.name}' was given the focus but never told it had it")


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=20)


def activate_window(title):
    ids = subprocess.run(["xdotool", "search", "--name", f"^{title}$"], capture_output=True,
                         text=True, timeout=10).stdout.split()
    check(ids, f"no X window titled '{title}'")
    xdotool("windowactivate", "--sync", ids[0])


def wait_for(condition, seconds, message):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        if condition():
            return
    # A message may be a callable, to tell how things stand when the wait gives up.
    raise Fault(message() if callable(message) else message)


# --- reading as Orca reads ----------------------------------------------------------------------

def read_by_attribute_runs(box):
    """Every character lies in the attribute run given for it; line by line, the runs give back
    each whole line, its last character too."""
    text = box.queryText()
    count = text.characterCount
    whole = text.getText(0, count)
    for offset in range(count):
        _attributes, start, end = text.getAttributeRun(offset, False)
        check(start <= offset < end,
              f"'{box.name}': the attribute run at {offset} is {start}..{end}, which leaves out "
              f"{whole[offset]!r}")
    offset = 0
    while offset < count:
        line, line_start, line_end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        stripped = line.rstrip("\n")
        read = ""
        at = line_start
        while at < line_start + len(stripped):
            _attributes, start, end = text.getAttributeRun(at, False)
            read += text.getText(at, min(end, line_start + len(stripped)))
            at = end
        check(read == stripped, f"'{box.name}': reading its line by runs gives {read!r}, "
                                f"not {stripped!r}")
        offset = max(line_end, offset + 1)


# --- the windows ----------------------------------------------------------------------------

def check_splash():
    app = application(PROGRAM, seconds=3)
    end = time.monotonic() + 2
    splash = None
    while splash is None and time.monotonic() < end:
        for child in app:
            if child is not None and any(a.name == LOGO for a in descendants(child)):
                splash = child
        if splash is None:
            time.sleep(0.05)
    check(splash is not None, "the splash with its named logo was not found within 2 s")
    check(splash.getRoleName() == "frame", f"the splash is a '{splash.getRoleName()}'")
    one(splash, "image", LOGO)
    for name in ["Brisvel", "Windows 98", "Version 3.0",
                 "Another Completely Free Software From The Ostwick Team.", "www.ostwick.example"]:
        one(splash, "label", name)
    passed("the splash is a frame with its logo named and its five texts")


BOXES = [
    # box name, where its description comes from, a piece of that description
    ("Meta Tag : Title", "Enter A Title For Your Web Page. ", "(Length limit - 69 characters)"),
    ("Meta Tag : Description", "Enter A Description For Your Web Page. ",
     "(Length limit - 1000 characters)"),
    ("Meta Tag : Keywords", "Enter Search Keywords For Your Web Page. ", "common spelling mistakes"),
]


def check_labelled(frame, box, name):
    labels = targets(box, pyatspi.RELATION_LABELLED_BY)
    check([(l.getRoleName(), l.name) for l in labels] == [("label", name)],
          f"'{name}' box is labelled by {[(l.getRoleName(), l.name) for l in labels]}")
    heading = labels[0]
    check(any(t.name == name and t.getRoleName() == "text"
              for t in targets(heading, pyatspi.RELATION_LABEL_FOR)),
          f"the label '{name}' is not the label for its box")


def check_main():
    app = application(PROGRAM)
    frame = window(app, MAIN_TITLE)
    check(frame.getRoleName() == "frame", f"the main window is a '{frame.getRoleName()}'")
    for name, hint, piece in BOXES:
        box = one(frame, "text", name)
        check(box.description.startswith(hint) and piece in box.description,
              f"'{name}' box is described as {box.description!r}")
        check(box.getState().contains(pyatspi.STATE_EDITABLE), f"'{name}' box is not editable")
        check_labelled(frame, box, name)
    passed("the title, description and keywords boxes are named by their headings, labelled by "
           "them, and described by the hint and the text below the heading")
    for name in ["Generate HTML Code", "Exit", "Clear"]:
        one(frame, "push button", name)
    passed("the buttons are named by their captions")

    activate_window(MAIN_TITLE)
    title_box = one(frame, "text", "Meta Tag : Title")
    focus(title_box)
    xdotool("type", "--delay", "40", "Hi")
    description_box = one(frame, "text", "Meta Tag : Description")
    focus(description_box)
    xdotool("type", "--delay", "40", 'T & "Q"')
    wait_for(lambda: whole_text(description_box) == 'T & "Q"', 60,
             f"the description box reads {whole_text(description_box)!r}")
    check(whole_text(title_box) == "Hi", f"the title box reads {whole_text(title_box)!r}")
    for box in (title_box, description_box):
        read_by_attribute_runs(box)
    passed("the title and description boxes read whole by attribute runs: 'Hi', 'T & \"Q\"'")

    press(one(frame, "push button", "Generate HTML Code"))
    output = one(frame, "text", PASTE_PROMPT)
    check_labelled(frame, output, PASTE_PROMPT)
    expected = ('<meta name="title" content="Hi">\n'
                '<meta name="description" content="T &amp; &quot;Q&quot;">\n'
                '<meta name="keywords" content="">')
    wait_for(lambda: whole_text(output) == expected, 60,
             f"after Generate the output box reads {whole_text(output)!r}")
    passed("after Generate the output box, named by the paste prompt, reads the three lines")
    read_by_attribute_runs(output)
    passed("every line of the output box reads whole by attribute runs, '>' and all")
    text = output.queryText()
    first_end = expected.index("\n")
    for offset in (0, first_end):
        line, start, _end = text.getTextAfterOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        check(line.rstrip("\n") == expected.split("\n")[1] and start == first_end + 1,
              f"the line after offset {offset} is {line!r} from {start}")
    line, _start, _end = text.getTextBeforeOffset(first_end + 3, pyatspi.TEXT_BOUNDARY_LINE_START)
    check(line.rstrip("\n") == expected.split("\n")[0], f"the line before the second is {line!r}")
    passed("the line after the first is the second, and the line before the second the first")
    text.setSelection(0, 6, 10)
    wait_for(lambda: text.getNSelections() == 1 and text.getSelection(0)[:2] == (6, 10), 60,
             lambda: "the selection reads "
                     f"{[text.getSelection(i) for i in range(text.getNSelections())]}")
    check(text.caretOffset == 10, f"the caret is at {text.caretOffset}, not 10")
    passed("the output box's selection and caret read as set: 6..10, caret at 10")


def check_window(title):
    app = application(PROGRAM)
    frame = window(app, title)
    if title == "Meta Tags Information":
        check(frame.getRoleName() == "frame", f"the information window is a "
                                              f"'{frame.getRoleName()}', not a frame")
        heading = "Let The Search Engines Do Some Of The Hard Work For You."
        box = one(frame, "text", heading)
        check_labelled(frame, box, heading)
        check(whole_text(box).startswith("When you register your site"),
              f"the guide reads {whole_text(box)[:40]!r}")
        read_by_attribute_runs(box)
        one(frame, "push button", "Exit")
        passed("the information window is a frame; its box is named by its heading and reads "
               "whole")
    else:
        check(frame.getRoleName() == "dialog", f"the About window is a '{frame.getRoleName()}'")
        one(frame, "image", LOGO)
        for name in ["LURRIN", "Version 1.0.0",
                     "Improve your web site on search engines by having meta tags. This program "
                     "will do all the hard work for you."]:
            one(frame, "label", name)
        separators = [a for a in descendants(frame) if a.getRoleName() == "separator"]
        check(len(separators) == 1, f"{len(separators)} separators")
        blank = [a for a in descendants(frame) if a.getRoleName() == "filler"
                 and a.childCount == 0]
        check(not blank, f"{len(blank)} blank fillers in the About window")
        for name in ["OK", "System Info..."]:
            one(frame, "push button", name)
        passed("the About window is a dialog with a named logo, its texts, one separator and "
               "no blank fillers")


# --- events ---------------------------------------------------------------------------------

def selection_of(box):
    """The selection as a sorted range and the text it holds; none, however it is given, as
    none."""
    text = box.queryText()
    if text.getNSelections() < 1:
        return (None, "")
    start, end = sorted(text.getSelection(0)[:2])
    if start < 0 or start == end:
        return (None, "")
    return (start, text.getText(start, end))


class Listener:
    """The events of one text box, applied to a copy of its text as a screen reader keeps it;
    an event that changes nothing in that copy, a caret told where it already is, or a
    selection told as it already was, tells nothing and is left out."""

    def __init__(self, box):
        self.box = box
        self.copy = whole_text(box)
        self.caret = box.queryText().caretOffset
        self.selection = selection_of(box)
        self.told = []
        self.heard = 0

    def take(self, event):
        if event.source != self.box:
            return
        self.heard += 1
        kind = event.type
        if kind.startswith("object:text-changed:insert"):
            text = str(event.any_data or "").replace("\u2029", "\n")
            if text:
                at = event.detail1
                self.told.append(("inserted", at, text))
                self.copy = self.copy[:at] + text + self.copy[at:]
        elif kind.startswith("object:text-changed:delete"):
            at = min(event.detail1, len(self.copy))
            length = min(event.detail2, len(self.copy) - at)
            if length > 0:
                self.told.append(("removed", at, self.copy[at:at + length]))
                self.copy = self.copy[:at] + self.copy[at + length:]
        elif kind.startswith("object:text-caret-moved"):
            if event.detail1 != self.caret:
                self.caret = event.detail1
                self.told.append(("caret", event.detail1, ""))
        elif kind.startswith("object:text-selection-changed"):
            # Qt sends this event without the range, so it is read from the box when the event
            # is heard: Ears waits after each key, so that is the selection that key made.
            now = selection_of(self.box)
            if now != self.selection:
                self.selection = now
                self.told.append(("selected", *now))


class Ears:
    def __init__(self):
        self.listener = None
        self.names = []
        pyatspi.Registry.registerEventListener(
            self.hear, "object:text-changed", "object:text-caret-moved",
            "object:text-selection-changed", "object:property-change:accessible-name")

    def hear(self, event):
        if event.type.startswith("object:property-change:accessible-name"):
            try:
                self.names.append((event.source.parent.getRoleName(), event.source.name))
            except Exception:  # a label that went away meanwhile
                pass
        elif self.listener:
            self.listener.take(event)

    def during(self, box, actions):
        """What box tells while the actions, one callable or a list of them, are done; after
        each, until nothing more comes for half a second."""
        self.listener = Listener(box)
        for action in actions if isinstance(actions, list) else [actions]:
            action()
            heard = -1
            while heard != self.listener.heard:
                heard = self.listener.heard
                pump(0.5)
        heard, self.listener = self.listener, None
        return heard


def interleaves(ours, stock, extra):
    """Whether ours is stock with extra put in among it, each list in its order."""
    if not ours:
        return not stock and not extra
    return bool((stock and ours[0] == stock[0] and interleaves(ours[1:], stock[1:], extra)) or
                (extra and ours[0] == extra[0] and interleaves(ours[1:], stock, extra[1:])))


def clipboard_holds(text):
    """xclip owns the clipboard with text, and hands it out."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=10)
    wait_for(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                    capture_output=True, timeout=10).stdout == text.encode(),
             5, f"xclip did not come to hand out {text!r}")


def typing(text):
    return [lambda c=c: xdotool("type", c) for c in text]


def pressing(*keys):
    return [lambda k=k: xdotool("key", k) for k in keys]


# Where ours tells more than a stock QLineEdit, and why.
CARET_WHILE_SELECTING = (
    "ours tells where the caret went while a selection is made, as a QPlainTextEdit does and a "
    "QLineEdit does not, so that a magnifier or a braille display follows the caret")
REDO_TOLD = (
    "a QLineEdit tells no text of what its redo changes, so a screen reader's copy of it goes "
    "wrong; ours tells it, and the copy stays true. Ours tells a redo as it tells every edit, "
    "the text, then the selection and the caret, as typing over a selection is told; a "
    "QLineEdit tells its redo's caret before the selection, so their order is not compared")
UNDO_TOLD = (
    "a QLineEdit tells nothing at all of what its undo changes, neither the text nor the caret "
    "nor the selection it puts back, so there is nothing to match: ours must tell the text, and "
    "leave a screen reader's copy, caret and selection as the box has them")

# The keywords box and a stock QLineEdit, both empty at first: the step, its keys, each event
# ours tells beyond the stock box in its order (None: the stock box tells nothing), and why.
# The text goes abcd, abc, ab, abPQ, abx, abPQ with PQ selected again, abx.
KEYWORD_STEPS = [
    ("typing", typing("abcd"), [], ""),
    ("Backspace", pressing("BackSpace"), [], ""),
    ("Delete", pressing("Left", "Delete"), [], ""),
    ("a paste", [lambda: clipboard_holds("PQ"), *pressing("ctrl+v")], [], ""),
    ("typing over a selection", [*pressing("shift+Left", "shift+Left"), *typing("x")],
     [("caret", 3, ""), ("caret", 2, "")], CARET_WHILE_SELECTING),
    ("undo", pressing("ctrl+z"), None, UNDO_TOLD),
    ("redo", pressing("ctrl+shift+z"), [("removed", 2, "PQ"), ("inserted", 2, "x")],
     REDO_TOLD),
]


def kept_true(program, name, listener, box):
    """What the events told adds up to the box's text, caret and selection."""
    check(listener.copy == whole_text(box),
          f"{program}, {name}: what the events told adds up to {listener.copy!r}, the box "
          f"reads {whole_text(box)!r}")
    caret = box.queryText().caretOffset
    check(listener.caret == caret,
          f"{program}, {name}: the caret was last told at {listener.caret}, it is at {caret}")
    check(listener.selection == selection_of(box),
          f"{program}, {name}: the selection was last told as {listener.selection}, it is "
          f"{selection_of(box)}")


def check_keyword_events(ears):
    heard = {}
    for program, title, box_name in [(PROGRAM, MAIN_TITLE, "Meta Tag : Keywords"),
                                     (STOCK, "Stock output box", "Stock keywords box")]:
        frame = window(application(program), title)
        activate_window(title)
        box = one(frame, "text", box_name)
        check(not whole_text(box), f"{program}: '{box_name}' is not empty at first")
        focus(box)
        results = []
        for name, actions, _extra, why in KEYWORD_STEPS:
            listener = ears.during(box, actions)
            # A stock QLineEdit's undo and redo leave its copy untrue, as said above.
            if program == PROGRAM or why not in (UNDO_TOLD, REDO_TOLD):
                kept_true(program, name, listener, box)
            results.append((listener.told, whole_text(box)))
        heard[program] = results
    for (name, _actions, extra, why), (ours, ours_text), (stock, stock_text) in zip(
            KEYWORD_STEPS, heard[PROGRAM], heard[STOCK]):
        check(ours_text == stock_text,
              f"{name}: the keywords box reads {ours_text!r}, the stock box {stock_text!r}")
        check(ours, f"{name}: the keywords box told nothing")
        if extra is None:
            # Should a later Qt tell something here, it is to be matched again.
            check(not stock, f"{name}: a stock QLineEdit now tells {stock}: compare ours, "
                             f"{ours}, with it")
            passed(f"{name}: the keywords box tells {ours}, a stock QLineEdit nothing, as "
                   f"{why}")
            continue
        in_order = why != REDO_TOLD
        matched = (interleaves(ours, stock, extra) if in_order
                   else sorted(ours) == sorted(stock + extra))
        check(matched,
              f"{name}: the keywords box told {ours}, a stock QLineEdit {stock}"
              + (f", and ours may tell {extra} beyond it, as {why}" if extra else ""))
        passed(f"{name}: the keywords box tells what a stock QLineEdit tells: {stock}"
               + (f", and {extra} beyond it, as {why}" if extra else ""))


def check_events(text_file):
    """Generate, Clear, Generate again, typing and Backspace, done to the output box and to the
    stock box alike; the stock box's Generate puts in what the output box's Generate did. Then
    the keywords box beside a stock QLineEdit."""
    ears = Ears()
    heard = {}
    for program, title, box_name, generate in [
            (PROGRAM, MAIN_TITLE, PASTE_PROMPT, "Generate HTML Code"),
            (STOCK, "Stock output box", "Stock output box", "Generate")]:
        frame = window(application(program), title)
        activate_window(title)
        box = one(frame, "text", box_name)
        # Both boxes start empty, as the stock one does.
        if whole_text(box):
            press(one(frame, "push button", "Clear"))
            wait_for(lambda: not whole_text(box), 60, f"{program}: Clear left text in the box")
        steps = [
            ("Generate", lambda: press(one(frame, "push button", generate))),
            ("Clear", lambda: press(one(frame, "push button", "Clear"))),
            ("Generate again", lambda: press(one(frame, "push button", generate))),
            ("typing", lambda: xdotool("type", "--delay", "60", "ab")),
            ("Backspace", lambda: xdotool("key", "--delay", "60", "BackSpace")),
        ]
        results = []
        for name, action in steps:
            if name == "typing":
                focus(box)
            listener = ears.during(box, action)
            kept_true(program, name, listener, box)
            results.append((name, listener.told))
            if program == PROGRAM and name == "Generate":
                with open(text_file, "w", encoding="utf-8") as out:
                    out.write(whole_text(box))
        heard[program] = results
    for (name, ours), (_, stock) in zip(heard[PROGRAM], heard[STOCK]):
        check(ours, f"{name}: the output box told nothing")
        check(ours == stock, f"{name}: the output box told {ours}, a stock box {stock}")
        passed(f"{name}: the output box tells what a stock QPlainTextEdit tells: {ours}")
    check_keyword_events(ears)

    # The status bar's hint follows the focus, and its change is sent as the panel's new name.
    app = application(PROGRAM)
    frame = window(app, MAIN_TITLE)
    activate_window(MAIN_TITLE)
    # The keywords box had the focus, so a late name from before is the keywords' hint.
    ears.names.clear()
    focus(one(frame, "text", "Meta Tag : Title"))
    wait_for(lambda: ("status bar", "Enter A Title For Your Web Page") in ears.names, 60,
             lambda: f"no name change of the status bar's panel was sent: {ears.names}")
    passed("the status bar's new hint is sent as its panel's new name")


def check_wayland(copy):
    """The splash and the main window of a program on a Wayland compositor, driven through
    AT-SPI alone, as no X keyboard reaches it: Generate, and Copy To Clipboard with COPY."""
    check_splash()
    frame = window(application(PROGRAM), MAIN_TITLE)
    passed("the main window opened after the splash")
    press(one(frame, "push button", "Generate HTML Code"))
    output = one(frame, "text", PASTE_PROMPT)
    expected = ('<meta name="title" content="">\n<meta name="description" content="">\n'
                '<meta name="keywords" content="">')
    wait_for(lambda: whole_text(output) == expected, 60,
             f"after Generate the output box reads {whole_text(output)!r}")
    passed("Generate composed the three lines into the output box")
    if copy:
        press(one(frame, "push button", "Copy To Clipboard"))
        passed("Copy To Clipboard was pressed")


def main():
    try:
        mode = sys.argv[1]
        if mode == "splash":
            check_splash()
        elif mode == "main":
            check_main()
        elif mode == "window":
            check_window(sys.argv[2])
        elif mode == "events":
            check_events(sys.argv[2])
        elif mode == "wayland":
            check_wayland(copy=len(sys.argv) > 2 and sys.argv[2] == "copy")
        else:
            raise Fault(f"no mode '{mode}'")
    except Fault as fault:
        print(f"FAIL at-spi: {fault}", flush=True)
        sys.exit(1)


if __name__ == "__main__":
    main()
