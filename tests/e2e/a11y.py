"""What a screen reader finds in the real radixel, over AT-SPI.

Run by a11y.sh on its own X server and session bus:
    a11y.py path/to/radixel TITLE path/to/mainform.ui
with the program's title and the main window's form, which gives what each control shows.
Starts the program, walks the accessibility tree of each window it opens (the main window,
About, a message box, "Решение") and checks that every window is announced as a window or a
dialog with its title, that every control is named by what it shows (never by its object name),
that the fields are labelled by their labels and that the buttons and the link can be pressed.
Keys go through xdotool, as from a keyboard: Enter in a field converts, Esc and Enter close.
Prints each tree it checked; exits 1 when a check fails.
"""

import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

import pyatspi

# The AT-SPI role of each control class of the form.
ROLES = {"QLabel": "label", "QPushButton": "push button", "QLineEdit": "text"}
# The form's object names: Lbl, Edit, Btn or Memo and a capital.
OBJECT_NAME = re.compile(r"^(Lbl|Edit|Btn|Memo)[A-Z]")
SOLUTION_LATER = "Решение появится после перевода"

failures = []


def form_controls(form):
    """(role, name) of each control of the form in its order: a label or a button by its text,
    a field by the text of the label whose buddy it is."""
    widgets = ET.parse(form).getroot().find("widget").findall("widget")

    def prop(widget, name):
        for item in widget.findall("property"):
            if item.get("name") == name:
                return "".join(item.itertext()).strip()
        return ""

    label_of = {prop(w, "buddy"): prop(w, "text") for w in widgets if w.get("class") == "QLabel"}
    return [(ROLES[w.get("class")],
             label_of.get(w.get("name"), "") if w.get("class") == "QLineEdit" else prop(w, "text"))
            for w in widgets]


def step(text):
    print(f"a11y: {text}", flush=True)


def check(condition, text):
    if not condition:
        failures.append(text)
        print(f"a11y: FAIL: {text}", flush=True)
    return condition


def wait_for(seconds, probe):
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def fresh(accessible):
    # The client library caches what it has read; the tree changes as windows come and go.
    accessible.clearCache()
    return accessible


def children(accessible):
    return [child for child in fresh(accessible) if child is not None]


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(index) for index in range(action.nActions)]


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def labels_of(accessible):
    """The names of the labels that label this accessible."""
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def describe(accessible, depth=0):
    line = f"{'  ' * depth}{accessible.getRoleName()} '{accessible.name}'"
    names = actions(accessible)
    if names:
        line += f" actions={names}"
    if accessible.description:
        line += f" description='{accessible.description}'"
    print(f"a11y:   {line}", flush=True)
    for child in children(accessible):
        describe(child, depth + 1)


def walk(accessible):
    yield accessible
    for child in children(accessible):
        yield from walk(child)


def find_application(title):
    for application in children(pyatspi.Registry.getDesktop(0)):
        if any(window.name == title for window in children(application)):
            return application
    return None


def window_titled(application, title):
    for window in children(application):
        if window.name == title and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def press(accessible):
    action = accessible.queryAction()
    action.doAction(actions(accessible).index("Press"))


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def focus(accessible):
    check(accessible.queryComponent().grabFocus(), f"focus on {accessible.name}")
    wait_for(5, lambda: fresh(accessible).getState().contains(pyatspi.STATE_FOCUSED))


def check_named_controls(window):
    """No control in the window is nameless or named by its object name."""
    for accessible in walk(window):
        check(not OBJECT_NAME.match(accessible.name),
              f"{accessible.getRoleName()} named by its object name '{accessible.name}'")
        # Containers and scroll bars show no text; a message box's icon repeats its kind,
        # which the title says.
        if accessible.getRole() not in (pyatspi.ROLE_FILLER, pyatspi.ROLE_SCROLL_BAR,
                                         pyatspi.ROLE_PANEL, pyatspi.ROLE_IMAGE):
            check(accessible.name != "",
                  f"{accessible.getRoleName()} without a name in '{window.name}'")


def check_dialog(application, title, roles):
    window = wait_for(10, lambda: window_titled(application, title))
    if not check(window is not None, f"no window '{title}'"):
        return None
    check(window.getRoleName() in roles, f"'{title}' is a {window.getRoleName()}, not {roles}")
    describe(window)
    check_named_controls(window)
    return window


def close_with(application, title, key):
    keys(key)
    check(wait_for(5, lambda: window_titled(application, title) is None),
          f"'{title}' stayed open after {key}")


def main():
    program, title, form = sys.argv[1:4]
    process = subprocess.Popen([program])
    try:
        run(title, form_controls(form))
    finally:
        process.terminate()
        process.wait(10)
    if failures:
        print(f"a11y: {len(failures)} failed")
        return 1
    print("a11y: all checks passed")
    return 0


def run(title, expected_controls):
    application = wait_for(30, lambda: find_application(title))
    if not check(application is not None, f"no application with a window '{title}'"):
        return

    step(f"the main window is a frame named '{title}'; each control by what it shows")
    main_window = window_titled(application, title)
    check(main_window.getRole() == pyatspi.ROLE_FRAME,
          f"main window is a {main_window.getRoleName()}")
    describe(main_window)
    controls = children(main_window)
    found = [(control.getRoleName(), control.name) for control in controls]
    check(found == expected_controls, f"main window controls {found}, not {expected_controls}")
    check_named_controls(main_window)
    by_name = {}
    for control in controls:
        by_name[(control.getRoleName(), control.name)] = control
    for control in controls:
        if control.getRole() == pyatspi.ROLE_TEXT:
            labelled_by = labels_of(control)
            check(labelled_by == [control.name],
                  f"field '{control.name}' labelled by {labelled_by}")
        if control.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            check("Press" in actions(control), f"button '{control.name}' cannot be pressed")
    result = by_name[("text", "Результат")]
    check(result.description == SOLUTION_LATER, f"result field described as '{result.description}'")

    step("About: a dialog with its text and a link that can be pressed")
    press(by_name[("push button", "О программе")])
    about = check_dialog(application, "О программе", ["dialog"])
    if about is not None:
        links = [item for item in walk(about) if item.getRole() == pyatspi.ROLE_LINK]
        check(len(links) == 1 and links[0].name.startswith("Сайт разработчика "),
              f"links {[link.name for link in links]}")
        check(all("Press" in actions(link) for link in links), "the link has no press action")
        memo = [item for item in walk(about) if item.getRole() == pyatspi.ROLE_TEXT]
        check(len(memo) == 1 and memo[0].name == " ".join(text_of(memo[0]).split()),
              "the text is named by what it shows")
        close_with(application, "О программе", "Escape")

    step("Convert with nothing given: an alert 'Внимание', closed by Enter")
    press(by_name[("push button", "Перевести")])
    box = check_dialog(application, "Внимание", ["alert", "dialog"])
    if box is not None:
        shown = [item.name for item in walk(box) if item.getRole() == pyatspi.ROLE_LABEL]
        check("Введены не все параметры" in shown, f"the box says {shown}")
        buttons = [item.name for item in walk(box) if item.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check(buttons == ["OK"], f"the box's buttons {buttons}")
        close_with(application, "Внимание", "Return")

    step("16, 2, ff and Enter in the number field convert; the focus stays there")
    focus(by_name[("text", "В какой системе счисления число")])
    type_text("16")
    keys("Tab")
    type_text("2")
    keys("Tab")
    type_text("ff")
    number = by_name[("text", "Число")]
    keys("Return")
    check(wait_for(5, lambda: text_of(fresh(result)) == "11111111"),
          f"result '{text_of(result)}' after Enter")
    check(fresh(number).getState().contains(pyatspi.STATE_FOCUSED),
          "the number field lost the focus")
    check(fresh(result).description == "11111111 — точно\nF1 — показать решение",
          f"result described as '{result.description}'")

    step("F1 where the focus stayed, in the number field: the window 'Решение', its drawing "
         "read as a text of the steps in words, closed by Esc")
    keys("F1")
    solution = check_dialog(application, "Решение", ["frame", "window"])
    if solution is not None:
        buttons = [item for item in walk(solution) if item.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check([button.name for button in buttons]
              == ["Копировать", "Сохранить…", "Печать…", "Варианты…"],
              f"buttons {[button.name for button in buttons]}")
        check(all("Press" in actions(button) for button in buttons),
              "a button cannot be pressed")
        sheets = [item for item in walk(solution)
                  if item.name == "Решение" and item.getRole() != solution.getRole()]
        # A read-only text in words, a step a line; no box-drawing picture of the drawing. The
        # sheet keeps a sign to its number with a no-break space.
        spoken = text_of(sheets[0]) if len(sheets) == 1 else None
        check(spoken is not None,
              f"the drawing has no text: {[item.getRoleName() for item in sheets]}")
        if spoken is not None:
            spoken = spoken.replace("\xa0", " ")
            # The number as it was typed.
            check("₁₆" not in spoken
                  and "ff по основанию 16 = 11111111 по основанию 2" in spoken.lower(),
                  f"the drawing reads {spoken!r}")
            drawn = [c for c in spoken if 0x2500 <= ord(c) <= 0x257F or c in "←→"]
            check(not drawn, f"the drawing reads box-drawing characters {drawn}: {spoken!r}")
            check(sheets[0].getState().contains(pyatspi.STATE_MULTI_LINE),
                  "the drawing is not a text of lines")
        close_with(application, "Решение", "Escape")

    step("after an edit the result field says when the solution comes")
    focus(number)
    keys("BackSpace")
    check(wait_for(5, lambda: fresh(result).description == SOLUTION_LATER),
          f"result described as '{result.description}' after an edit")

    step("an answer typed into the result field and F2: «Решение» reads out the verdict, then "
         "the steps with the wrong one marked")
    type_text("f")
    focus(result)
    keys("ctrl+a")
    type_text("11111110")
    keys("F2")
    solution = check_dialog(application, "Решение", ["frame", "window"])
    if solution is not None:
        wrong = "Неверно: неверна 8-я цифра целой части: 0 вместо 1."
        verdicts = [item for item in walk(solution) if item.name == "Проверка ответа"]
        check(len(verdicts) == 1 and verdicts[0].description.startswith(wrong),
              f"the verdict reads {[item.description for item in verdicts]}")
        sheets = [item for item in walk(solution)
                  if item.name == "Решение" and item.getRole() != solution.getRole()]
        spoken = text_of(sheets[0]) if len(sheets) == 1 else None
        check(spoken is not None and "[1111]" in spoken,
              f"the drawing reads {spoken!r}")
        close_with(application, "Решение", "Escape")


if __name__ == "__main__":
    sys.exit(main())
