"""The window's design as the build read it from window/Form1.ui (design.json, named by ZELQORIN_DESIGN): where each control stands and what it says, for the tests that click and read the real window."""
import json
import os

# The build names its design.json here for every test, as for the page's tests.
VARIABLE = "ZELQORIN_DESIGN"


class Control:
    """One control of the client area, by the name the program gives it ("Command1", "Option1(0)").
    Places are pixels of the client area: the point (0, 0) is its top left corner, under the menu bar."""

    # An option is clicked on its mark, which stands this far in from its left: the mark is the
    # one part of it that every style draws, whatever width its caption takes.
    MARK = 6

    def __init__(self, entry):
        self.name = entry["name"]
        self.kind = entry["kind"]
        self.caption = entry["caption"]
        self.left, self.top, self.width, self.height = (entry[k] for k in ("left", "top", "width", "height"))
        self.accessible_name = entry["accessibleName"]
        self.description = entry["description"]

    @property
    def rect(self):
        return self.left, self.top, self.width, self.height

    def inside(self, margin):
        """The rect less margin pixels on every side: within a border that wide."""
        return self.left + margin, self.top + margin, self.width - 2 * margin, self.height - 2 * margin

    @property
    def centre(self):
        return self.left + self.width // 2, self.top + self.height // 2

    @property
    def target(self):
        """Where a click on it lands: an option's mark, any other control's centre."""
        if self.kind == "option":
            return self.left + self.MARK, self.top + self.height // 2
        return self.centre


class Design:
    """The design.json at path, or at the one the environment names."""

    # Where each menu item is clicked, in pixels from the window's left edge: within its caption as
    # the menu bar draws it in the window's face, which the design does not place.
    menu_x = {"SOFT(0)": 40, "ENDD": 112}

    def __init__(self, path=None):
        path = path or os.environ.get(VARIABLE)
        if not path:
            raise RuntimeError(f"{VARIABLE} names no design.json: the build sets it for every test")
        with open(path, encoding="utf-8") as file:
            design = json.load(file)
        form = design["form"]
        # The window's title: how the tests find it among the desktop's windows.
        self.caption = form["caption"]
        area = form["clientArea"]
        self.width, self.height = area["width"], area["height"]
        # Where the client area first stands on the screen.
        self.left, self.top = area["left"], area["top"]
        self.controls = {entry["name"]: Control(entry) for entry in design["controls"]}
        # In the menu bar's order, from its left.
        self.menu = {item["name"]: item["caption"] for item in design["menu"]}
        self.about_caption = design["about"]["caption"]
        self.about_lines = design["about"]["lines"]

    def __getitem__(self, name):
        return self.controls[name]

    def of_kind(self, kind):
        """The controls of that kind, in the design's order (top to bottom on screen)."""
        return [control for control in self.controls.values() if control.kind == kind]


if __name__ == "__main__":
    # For the tests in shell: "window" prints the caption, then the client area's left, top, width
    # and height; "about" the about box's caption; a menu item's name where a click on it lands
    # from the window's left; a control's name where a click on it lands in the client area.
    import sys

    design = Design()
    for query in sys.argv[1:]:
        if query == "window":
            print(design.caption, design.left, design.top, design.width, design.height)
        elif query == "about":
            print(design.about_caption)
        elif query in design.menu_x:
            print(design.menu_x[query])
        else:
            print(*design[query].target)
