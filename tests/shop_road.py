"""The player's road through the shop for the whole-program tests (imported by their Python parts):
the clicks answer what the game logs and shows (QD_TEST_CLICK_FEED: a click is written once the one
before was taken; "shot:" lines save the screen), so a loaded machine only slows a run down.

Window pixels (origin top-left) of the shop's demo data (tools/demo/make-shop-catalogue; the panels'
coordinates there are y up, 600 high):
  the main menu's "Play" (MainMenuPanel in at (300, 160), the button at (100, 190) in it), the estate's
  "Play" (ShopPanelRight in at (640, 0), the button at (80, 75)), "Eye" (MoneyPanel at (0, 540), the
  button at (215, 30)), "Design" and "Back" (ShopPanelLeft at (0, 0), the buttons at (80, 75) and
  (80, 30)), the estate row's first slot (ShopPanel at (160, 0)) and the variant buttons
  (a row centred on x 400 at y 140, 100 apart); over the garden the "Hall" button (ShopPanelRight2 in
  at (640, 0), the button at (80, 30)); the end-game panel's "Continue" (EndGamePanel in at
  (250, 200), the button at (150, 40)).
"""
import importlib.machinery
import os
import sys
import time

# The test clock (QD_TEST_FIXED_STEP): each frame is 1/60 s of game time.
FRAMES_PER_SECOND = 60

MENU_PLAY = "400,228"
SHOP_MENU_PLAY = "400,250"
ESTATE_PLAY = "720,525"
EYE = "215,30"
DESIGN = "80,525"
BACK = "80,570"
GARDEN_TO_HALL = "720,570"
END_GAME_CONTINUE = "400,360"
LEVEL_START = "350,310"
# The newspaper's page (320 x 240, resting in the screen's middle): its paper below the texts and
# its masthead band left of the paper's name (tools/demo pictures "#Newspaper").
NEWSPAPER_PAPER = ((330, 390), (236, 228, 205))
NEWSPAPER_MASTHEAD = ((250, 206), (40, 36, 30))
# The tutorial's arrow (tools/demo/make-tutorial-pictures): its colour, and where its shaft shows
# when it points down at the aura step's spot (window pixels x0, y0, x1, y1): it bobs over 15 units.
TUTORIAL_ARROW = (230, 80, 40)
AURA_ARROW_SHAFT = (370, 290, 388, 330)


def estate_slot(i):
    return "%d,557" % (160 + i * 92 + 79)


def variant_place(count, variant):
    """The window pixel of a variant button of a purchase with count variants (one row below five)."""
    first = 400 - 50 * (count - 1) if count < 5 else 300
    return first + 100 * variant, 460


def load_tool(root, name):
    return importlib.machinery.SourceFileLoader(name.replace("-", "_"),
                                                os.path.join(root, "tools", "demo", name)).load_module()


class Game:
    def __init__(self, root, log_path, feed_path, work, pid, seconds):
        self.log_path, self.feed_path, self.work, self.pid = log_path, feed_path, work, pid
        self.root = root
        self.deadline = time.time() + seconds
        self.log = ""
        self.log_read = 0
        self.written = 0
        self.shots = 0
        self.pixels = importlib.machinery.SourceFileLoader("check_pixels",
                                                           os.path.join(root, "tests", "check_pixels.py")).load_module()

    def poll(self):
        try:
            with open(self.log_path, "rb") as f:
                f.seek(self.log_read)
                chunk = f.read()
        except OSError:
            return
        self.log_read += len(chunk)
        self.log += chunk.decode("utf-8", "replace")

    def check_running(self, waiting_for):
        try:
            os.kill(self.pid, 0)
        except OSError:
            sys.exit("the game ended while waiting for: " + waiting_for)
        if time.time() > self.deadline:
            sys.exit("out of time while waiting for: " + waiting_for)

    def frame(self):
        """The number of the last frame the game drew (0 before the first)."""
        try:
            with open(self.feed_path + ".frame") as f:
                return int(f.read().strip() or 0)
        except (OSError, ValueError):
            return 0

    def wait_frames(self, count):
        """Waits until the game has drawn count more frames (1/60 s of game time each)."""
        end = self.frame() + count
        while self.frame() < end:
            self.check_running("%d frames" % count)
            time.sleep(0.05)
        self.poll()

    def taken(self):
        return self.log.count("Test click at") >= self.written

    def feed(self, line):
        with open(self.feed_path, "a") as f:
            f.write(line + "\n")

    def click(self, point):
        self.feed(point)
        self.written += 1

    def wait_for(self, text, count=1):
        while self.log.count(text) < count:
            self.check_running(text)
            time.sleep(0.05)
            self.poll()

    def wait_taken(self):
        while not self.taken():
            self.check_running("a click to be taken")
            time.sleep(0.05)
            self.poll()

    def press_until(self, point, answer, count=1, retry=4.0):
        """Clicks point until answer is in the log count times (again only after retry seconds of
        game time)."""
        last = None
        while self.log.count(answer) < count:
            self.check_running(answer)
            if self.taken() and (last is None or self.frame() - last > retry * FRAMES_PER_SECOND):
                self.click(point)
                last = self.frame()
            time.sleep(0.05)
            self.poll()

    def shot(self):
        """The screen now, as rows of pixels. shot_frame: the last frame drawn before it was asked
        for (the picture is of that frame or a later one)."""
        # A name no earlier picture has: a test that starts the game again drives it with a new Game,
        # and a picture left by the first would be read as the new one before the game replaced it.
        self.shots += 1
        while os.path.exists(os.path.join(self.work, "road%d.png" % self.shots)):
            self.shots += 1
        path = os.path.join(self.work, "road%d.png" % self.shots)
        self.shot_frame = self.frame()
        self.feed("shot:" + path)
        # The game writes the picture beside it and renames it: once there, it is whole.
        while not os.path.exists(path):
            self.check_running("the screenshot " + path)
            time.sleep(0.02)
        for _ in range(20):
            try:
                return path, self.pixels.read_png(path)
            except (ValueError, OSError, EOFError):
                time.sleep(0.2)
        sys.exit("the screenshot " + path + " cannot be read")

    @staticmethod
    def near(picture, point, colour, tolerance):
        """True when the pixel at point (window pixels) has colour, each channel within tolerance."""
        width, height, channels, rows = picture
        x, y = point
        if not (0 <= x < width and 0 <= y < height):
            return False
        pixel = rows[y][x * channels:x * channels + 3]
        return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))

    def shoot_until(self, shows, what, act=None, every=3.0):
        """Screenshots until shows(picture) holds; act() runs first and again every `every` seconds
        of game time."""
        last = None
        while True:
            self.check_running(what)
            if act and (last is None or self.frame() - last > every * FRAMES_PER_SECOND):
                self.wait_taken()
                act()
                last = self.frame()
            path, picture = self.shot()
            if shows(picture):
                return path
            time.sleep(0.3)
            self.poll()

    # --- The road -----------------------------------------------------------------------------------

    def menu_to_estate(self):
        """The loading screen's click, the menu's "Play" and the shop's main menu's "Play"."""
        self.wait_for("First frame drawn")
        self.press_until("400,590", "loading: handler got StartCross")
        self.wait_for("menu: handler got Layer Init")
        self.press_until(MENU_PLAY, "menu: handler got play press")
        self.wait_for("shop: main menu")
        self.press_until(SHOP_MENU_PLAY, "shop: to the estate")

    def menu_to_level(self):
        """The loading screen, the menu's "Play", the shop's main menu, the estate's "Play" and the
        level's start button."""
        self.menu_to_estate()
        # A new player's welcome: a click goes on from its first step; its second waits for "Play".
        self.press_until(ESTATE_PLAY, "shop: next level")
        self.wait_for("ispy: level started")
        self.press_until(LEVEL_START, "ispy: level begins")

    def money_spots(self, data=None):
        """The seats' money spots, from ISpySettings.xml (of the data folder data, else the
        repository's): 100 units right of and 40 above each customer's point (y up, 600 high)."""
        import xml.etree.ElementTree as ET
        settings = os.path.join(data or os.path.join(self.root, "data"), "ISpySettings.xml")
        return ["%d,%d" % (int(c.get("x")) + 100, 600 - (int(c.get("y")) + 40))
                for c in ET.parse(settings).getroot().iter("Customer")]

    def estate_to_level(self):
        """The estate's "Play" and the next level's start button, from the estate after a level or
        the credits."""
        nexts, started, begun = (self.log.count(line) for line in
                                 ("shop: next level", "ispy: level started", "ispy: level begins"))
        self.press_until(ESTATE_PLAY, "shop: next level", nexts + 1, retry=4.0)
        self.wait_for("ispy: level started", started + 1)
        self.press_until(LEVEL_START, "ispy: level begins", begun + 1)

    @staticmethod
    def level_scene(data, level_id):
        """The scene file's name (without folder and ending) of the level `level_id` in the level
        list of the data folder data: levels of one room share it, and its probes."""
        import xml.etree.ElementTree as ET
        for entry in ET.parse(os.path.join(data, "Levels.xml")).getroot().iter("level"):
            if entry.get("id") == level_id:
                return os.path.splitext(os.path.basename(entry.get("path").replace("\\", "/")))[0]
        sys.exit("the level list has no level " + level_id)

    def play_level_by_mouse(self, data, unknown_order="fail", show_orders=True, level="bufet2", from_estate=False):
        """The level `level` (the data folder data), served by mouse, as a player would, until it
        is over: each ordered object is clicked where the level's probes put it (an opaque pixel of
        every findable object, "x,y=r,g,b:objectId"; "... gap" lines are transparent ones), otherwise
        the seats' money spots in turn (the desk left of the scene, where a click is never a miss),
        which also close the statistics screen. An ordered object with no probe stops the run
        (unknown_order "fail") or is left out ("skip"). The level is reached from the loading screen
        (menu_to_level), or with from_estate from the estate the game shows (estate_to_level);
        level None serves whichever level the game started, by its room's probes.
        Returns the number of orders shown. The tests that play a level by mouse share this, so they
        serve it the same way."""
        import re
        seats = self.money_spots(data)
        order = re.compile(r'Customer at -?\d+,-?\d+ waits for "[^"]*":([^<\r\n]*)')
        # The orders and the ends of the levels before are in the log too.
        orders_before = orders_seen = len(order.findall(self.log))
        over = self.log.count("ispy: level over")
        if from_estate:
            self.estate_to_level()
        else:
            self.menu_to_level()
        if level is None:
            level = self.level_scene(data, self.log.rsplit("ISpy-level started: ", 1)[1].split("<", 1)[0].strip())
        places = {}
        for line in open(os.path.join(data, "levels", level + "_probes.txt"), encoding="utf-8"):
            point, _, label = line.strip().partition("=")
            label = label.partition(":")[2]
            if label and " " not in label:
                places[label] = point
        wanted = []
        turn = 0
        while self.log.count("ispy: level over") <= over:
            self.check_running("the level's end")
            orders = order.findall(self.log)
            for ids in orders[orders_seen:]:
                for object_id in ids.split():
                    if object_id in places:
                        wanted.append(places[object_id])
                    elif unknown_order == "fail":
                        sys.exit("no place known for the ordered object " + object_id)
                if show_orders:
                    print("order:", ids.strip())
            orders_seen = len(orders)
            if self.taken():
                if wanted:
                    self.click(wanted.pop(0))
                else:
                    self.click(seats[turn % len(seats)])
                    turn += 1
            time.sleep(0.05)
            self.poll()
        print("orders served:", orders_seen - orders_before)
        return orders_seen - orders_before

    def play_level_by_keys(self):
        """The level, served by the typed "+" (the feed's keys, started by the caller): clicks on the
        money spots of the three seats, round and round, collect the piles the customers leave and
        close the statistics screen, until the level is over."""
        # The seats' money spots, as play_level_by_mouse finds them.
        seats = self.money_spots()
        turn = 0
        while "ispy: level over" not in self.log:
            self.check_running("the level's end")
            if self.taken():
                self.click(seats[turn % 3])
                turn += 1
            time.sleep(0.1)
            self.poll()

    def newspaper_page_shown(self, picture):
        """True when the newspaper's page rests in the screen's middle."""
        return all(self.near(picture, point, colour, 8) for point, colour in (NEWSPAPER_PAPER, NEWSPAPER_MASTHEAD))

    def newspaper_after_level(self):
        """The newspaper the story brings after a level: once its page rests (it comes 5 s after the
        shop's return), a click on it sends it away; done when the script has heard the story's end.
        Returns the screenshot that showed the page."""
        self.wait_for("GetNewspaper ")
        name = self.log.rsplit("GetNewspaper ", 1)[1].split("<", 1)[0].strip()
        shown = self.shoot_until(self.newspaper_page_shown, "the newspaper's page")
        self.press_until("400,300", "history: after " + name)
        return shown

    def arrow_shows(self, picture, box):
        """True when the tutorial's arrow shows in box (window pixels x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box
        return sum(self.near(picture, (x, y), TUTORIAL_ARROW, 30)
                   for y in range(y0, y1, 2) for x in range(x0, x1, 2)) >= 20

    def tutorial_after_first_level(self, on_step=None):
        """The shop's tutorial after a first level: a click goes on from each step; at the aura step,
        once its arrow is seen pointing at the spot, the spot is clicked; it ends with the step
        file's hide function. on_step(name), when given, runs once each step is in, before its
        click."""
        aura = "380,392"  # the middle of the aura "TutorialAura" (160 x 96) at (300, 160), y up
        # Steps shown before this tutorial's first; its first may already be in the log.
        first = self.log.find("Tutorial: step TrainAfterFirstLevel")
        answered = before = self.log.count("Tutorial: step ", 0, first if first >= 0 else len(self.log))
        retry_at = 0
        while "Tutorial: done after TrainAfterFirstLevel" not in self.log:
            self.check_running("the shop's tutorial to end")
            shown = self.log.count("Tutorial: step ")
            if shown > answered and self.taken():
                last_step = self.log.rsplit("Tutorial: step ", 1)[1].split(" ", 1)[0]
                self.wait_frames(90)  # a step takes clicks only once it is in
                if on_step:
                    on_step(last_step)
                if last_step == "TrainAfterFirstLevel3":
                    # A player clicks only what he sees: the arrow over the spot.
                    self.shoot_until(lambda picture: self.arrow_shows(picture, AURA_ARROW_SHAFT),
                                     "the tutorial's arrow at the spot to click")
                self.click(aura if last_step == "TrainAfterFirstLevel3" else "400,300")
                answered = shown
                retry_at = self.frame() + 5 * FRAMES_PER_SECOND
            elif shown == answered > before and self.frame() > retry_at and self.taken():
                # The click came before the step listened: again.
                answered -= 1
            time.sleep(0.05)
            self.poll()

    # Game time from a click on an estate slot until its variant buttons rest in their row: the
    # panels slide out and the buttons fly in well within it.
    VARIANTS_SETTLE_SECONDS = 5.0

    def open_variants(self, slot, count, variant, icon):
        """A click on estate slot `slot` (a purchase of `count` variants) until the variant buttons are
        in: variant `variant`'s button shows the colour `icon` in its middle. Returns the screenshot
        that showed them.
        Whether a click was heard is judged on a screenshot of a frame at least the settling time
        after the click was taken, never by wall time: a click again while the buttons are coming
        would land on one of them (the shop may drop a click made while it still opens)."""
        point = variant_place(count, variant)
        while True:
            self.wait_taken()
            self.click(estate_slot(slot))
            self.wait_taken()
            self.wait_frames(int(self.VARIANTS_SETTLE_SECONDS * FRAMES_PER_SECOND))
            shown, picture = self.shot()
            if self.near(picture, point, icon, 40):
                return shown
            print("the variant buttons are not in %.0f s after the click on slot %d: again"
                  % (self.VARIANTS_SETTLE_SECONDS, slot))

    def buy(self, slot, count, variant, icon):
        """The variant buttons of estate slot `slot` brought in (open_variants), then variant
        `variant` clicked until it is paid for (pay_for_style). Returns the screenshot that showed
        the variant buttons."""
        shown = self.open_variants(slot, count, variant, icon)
        if not self.pay_for_style("%d,%d" % variant_place(count, variant)):
            sys.exit("variant %d of slot %d was clicked and neither paid for nor priced" % (variant, slot))
        return shown

    def pay_for_style(self, point, frames=60):
        """Clicks on a style button (each a move onto it and a click in one frame, as a hand can)
        until it is paid for. A style is paid for only once its tip has drawn its price ("Shop:
        price ... shown"): a click as the pointer arrives brings the price in, the next pays. True
        once "Shop: paid" is logged; False when a click brought neither a payment nor a price within
        frames (it missed)."""
        paid = self.log.count("Shop: paid ")
        for _ in range(2):
            priced = self.log.count("Shop: price ")
            self.wait_taken()
            self.click(point)
            self.wait_taken()
            end = self.frame() + frames
            while (self.frame() < end and self.log.count("Shop: paid ") == paid
                   and self.log.count("Shop: price ") == priced):
                self.check_running("a payment or a price after a click on a style")
                time.sleep(0.05)
                self.poll()
            if self.log.count("Shop: paid ") > paid:
                return True
            if self.log.count("Shop: price ") == priced:
                return False
        return False


    # --- A quest played by mouse ---------------------------------------------------------------------
    # The quest's points are the game's (y up, 600 high); its panel slots sit at x 210, 290, 370, 450
    # with their items' middles 45 above the screen's bottom. The quest's pictures have the colours
    # tools/demo/make-quest-data gave them.

    QUEST_SLOTS = (210, 290, 370, 450)

    def quest_click(self, x, y):
        """A click on the game's point (x, y), once the clicks before it were taken."""
        self.wait_taken()
        self.click("%d,%d" % (x, 600 - y))
        self.wait_taken()

    def quest_take(self, quest, name, x, y):
        """The item `name` taken from the scene into the panel: clicked until the quest says so (a
        click while the quest's opening lines still hold the scene is not heard)."""
        self.wait_taken()
        self.press_until("%d,%d" % (x, 600 - y), quest + "ItemUserGet " + name, retry=4.0)
        # It presents itself for half a second and flies to its slot for another half; only once it
        # has landed does a click on the slot take it (in flight it is drawn there already).
        self.wait_frames(70)

    def quest_slot(self, quests, name):
        """The panel slot (game x) that shows the item `name`, found by its colour."""
        colour = quests.PICTURES[name][2]
        while True:
            _, picture = self.shot()
            slots = [sx for sx in self.QUEST_SLOTS if self.near(picture, (sx, 555), colour, 12)]
            if slots:
                return slots[0]
            self.wait_frames(30)

    def quest_use(self, quests, name, x, y, answer):
        """The item `name` from its panel slot into the hand, then a click on its target (x, y)
        until the quest logs `answer`."""
        self.quest_click(self.quest_slot(quests, name), 45)
        self.wait_frames(20)
        self.quest_click(x, y)
        self.wait_for(answer)
        self.wait_frames(30)
        print("used", name)

    def quest_merge(self, quests, held, other, answer):
        """The item `held` from the panel into the hand, then onto the panel item `other`."""
        self.quest_click(self.quest_slot(quests, held), 45)
        self.wait_frames(20)
        self.quest_click(self.quest_slot(quests, other), 45)
        self.wait_for(answer)
        self.wait_frames(30)
        print("merged", held, "with", other)
