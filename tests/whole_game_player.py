# The player of tests/whole_game_by_mouse.sh: run by tests/game_test_lib.sh's drive_game after the
# lines that set `phase` (the run's number: 1 a new player from "Click to start", every later one
# the saved game continued from the shop's main menu) and `ledger_path`. Every step answers what
# the log says and clicks what the screen shows; the ledger (levels' totals, quest rewards, prices
# paid, the stops made) is kept in a JSON file across the runs. The player stops the game himself
# (SIGTERM) at the moments of STOPS, in their order, and leaves the run; the test starts the next.
import json
import signal
import xml.etree.ElementTree as ET

STARTED = time.time()


def say(text):
    """A line of the player's report, with the game's frame and the wall time of this run."""
    print("[frame %d, %.0f s] %s" % (game.frame(), time.time() - STARTED, text))
    sys.stdout.flush()

data = os.path.join(work, "gamedata")
shop = shop_road.load_tool(root, "make-shop-catalogue")
PRICE_MUL = 5
SALE_FACTOR = 5
LETTER_ENVELOPE, LETTER_CLOSE = "741,82", "400,448"
ledger = (json.load(open(ledger_path)) if os.path.exists(ledger_path)
          else {"levels": 0, "earned": [], "rewards": {}, "bought": 0, "expected_cash": 0, "stops": 0})
# Where the player stops the game, in this order: during each quest's opening film, and once in a
# quest itself (the second, after its first use), which the shut-down closes unrewarded. A story
# cut so must come back after the next level, before that level's own.
STOPS = [("film", "Quest1"), ("film", "Quest2"), ("quest", "Quest2"), ("film", "Quest3"), ("film", "Quest4")]


def next_stop():
    return tuple(STOPS[ledger["stops"]]) if ledger["stops"] < len(STOPS) else None


def stop_the_game(moment, what, cut):
    """SIGTERM now, as a player closing the game would; the test awaits the end and continues."""
    ledger["stops"] += 1
    ledger["cut"], ledger["cut_in"] = cut, moment
    save_ledger()
    say("SIGTERM " + what)
    os.kill(game.pid, signal.SIGTERM)
    sys.exit(0)


def save_ledger():
    # Every payment of this run (purchases and restyles in the design row) as the log shows it.
    ledger.setdefault("spent", {})[str(phase)] = sum(int(p) for p in re.findall(r"Shop: paid (\d+)", game.log))
    ledger["expected_cash"] = sum(ledger["earned"]) + sum(ledger["rewards"].values()) - sum(ledger["spent"].values())
    with open(ledger_path, "w") as f:
        json.dump(ledger, f, indent=1)


def catalogue():
    """Per purchase in slot order: its name and what each style costs the player."""
    purchases = []
    for index, purchase in enumerate(ET.parse(os.path.join(data, "SlotIcons.xml")).getroot().iter("Purchase")):
        # The sale purchase costs five times its price while no sale is shown; the demo shows none.
        factor = PRICE_MUL * (SALE_FACTOR if index == shop.SALE else 1)
        purchases.append((purchase.get("Name"), [int(icon.get("price")) * factor for icon in purchase.iter("Icon")]))
    return purchases


PURCHASES = catalogue()


def stories():
    """The parts of the story the levels bring, by name."""
    text = open(os.path.join(data, "history.lua"), encoding="utf-8").read()
    return re.findall(r'\[\d+\] = \{kind = "\w+", name = "(\w+)"\}', text)


# The end game waits until every part of the story is told, however early the last purchase comes.
STORIES = stories()


def story_told():
    return len(ledger.get("stories", [])) >= len(STORIES)


def cash_now():
    """The cash the game last logged."""
    found = re.findall(r"cash (-?\d+)", game.log)
    return int(found[-1]) if found else 0


def quest_items():
    """Each quest's items' places (game points, y up) from the quest file."""
    places = {}
    for quest in ET.parse(os.path.join(data, "GameQuests.xml")).getroot().iter("quest"):
        for item in quest.iter():
            if item.get("name") and item.get("x") is not None:
                places[(quest.get("name"), item.get("name"))] = (int(float(item.get("x"))), int(float(item.get("y"))))
    return places


QUEST_ITEMS = quest_items()
quests = shop_road.load_tool(root, "make-quest-data")
BUTLER = (417, 304)
DOG_COAT = shop_road.load_tool(root, "make-character-frames").DOG_COAT


def at(quest, name):
    return QUEST_ITEMS[(quest, name)]


def dog():
    """Where the dog shows now (game point, y up): the middle of his ginger coat on a screenshot. A
    quest holds him where he was when it began, which his day about the hall and the garden moves."""
    while True:
        _path, picture = game.shot()
        width, height, channels, rows = picture
        coat = [(x, y) for y in range(0, height, 2) for x in range(0, width, 2)
                if game.near(picture, (x, y), DOG_COAT, 12)]
        if len(coat) >= 10:
            coat.sort()
            x = coat[len(coat) // 2][0]
            ys = sorted(y for _, y in coat)
            return x, 600 - ys[len(ys) // 2]
        game.wait_frames(30)


def play_quest(quest):
    """The quest's steps, clicked on its items where its file puts them (the stop in a quest comes
    after its first use)."""
    game.wait_frames(60)
    stop_in_quest = next_stop() == ("quest", quest)
    if quest == "Quest1":
        game.wait_for("Velmer waits in the quest")
        game.quest_take(quest, "Wrench", *at(quest, "Wrench"))
        game.quest_use(quests, "Wrench", *at(quest, "Door"), "Quest1ItemActivate Door,Wrench")
        game.quest_take(quest, "Patch", *at(quest, "Patch"))
        game.quest_use(quests, "Patch", *at(quest, "Pipe"), "Quest1ItemActivate Pipe,Patch")
        game.wait_frames(60)
        game.quest_click(*at(quest, "Tap"))
        game.wait_for("Quest1ItemEnd Tap")
        game.quest_take(quest, "Vase", *at(quest, "Vase"))
        game.quest_use(quests, "Vase", *BUTLER, "Quest1VelmerUseItem Vase")
        game.quest_click(*at(quest, "Chest"))
        game.wait_for("Quest1ItemMouseDown Chest")
        game.wait_frames(60)
        game.quest_take(quest, "Ring", *at(quest, "Ring"))
        game.quest_take(quest, "Coin", *at(quest, "Coin"))
        game.quest_use(quests, "Coin", *dog(), "Quest1DogUseItem Coin")
    elif quest == "Quest2":
        game.wait_for("Velmer waits in the quest")
        game.quest_take(quest, "Scissors", *at(quest, "Scissors"))
        game.quest_use(quests, "Scissors", *at(quest, "RoseBush"), "Quest2ItemActivate RoseBush,Scissors")
        if stop_in_quest:
            stop_the_game("quest", "in %s after its first use" % quest, quest + "Start")
        game.wait_frames(60)
        game.quest_take(quest, "Rose", *at(quest, "Rose"))
        game.quest_take(quest, "Ribbon", *at(quest, "Ribbon"))
        game.quest_merge(quests, "Ribbon", "Rose", "Quest2ItemMerge")
        game.wait_for("Quest2ItemUserGet Bouquet")
        game.wait_frames(60)
        game.quest_use(quests, "Bouquet", *BUTLER, "Quest2VelmerUseItem Bouquet")
    elif quest == "Quest3":
        for number in (1, 2, 3):
            game.quest_take(quest, "Plank%d" % number, *at(quest, "Plank%d" % number))
        game.wait_frames(90)
        game.quest_use(quests, "BirdHouseLook2", *at(quest, "OldTree"), "Quest3ItemActivate OldTree,BirdHouse")
    elif quest == "Quest4":
        x, y = at(quest, "Drawer")
        game.press_until("%d,%d" % (x, 600 - y), "Quest4ItemMouseDown Drawer", retry=4.0)
        game.wait_frames(60)
        game.quest_take(quest, "Matches", *at(quest, "Matches"))
        game.quest_take(quest, "DogBone", *at(quest, "DogBone"))
        game.quest_use(quests, "Matches", *at(quest, "Logs"), "Quest4ItemActivate Logs,Matches")
        game.quest_use(quests, "DogBone", *dog(), "Quest4DogUseItem DogBone")
    else:
        sys.exit("no steps known for " + quest)
    game.wait_for("quest reward " + quest)
    reward = int(re.findall(r"quest reward %s (\d+)" % quest, game.log)[-1])
    ledger["rewards"][quest] = reward
    save_ledger()
    say("%s played: reward %d" % (quest, reward))


def story_after_level(number):
    """The story the estate tells after the level `number`, as the shop names it, answered as a player
    would. A level that does not count in the story (the greenhouse's, which teaches the
    thermometer) brings none."""
    back = game.log.rfind("shop: back from the level")
    while game.log.find("shop: StartHall", back) < 0:
        game.check_running("the shop's story after level %d" % number)
        time.sleep(0.05)
        game.poll()
    game.wait_frames(2)  # the shop names the story in the frame it asks for it
    named = re.compile(r'Shop: the story after the level is "(\w*)" "(\w*)"').search(
        game.log, game.log.find("shop: StartHall", back))
    if not named or not named.group(2):
        say("no story after level %d" % number)
        return
    kind, name = named.groups()
    say("story after level %d: %s %s" % (number, kind, name))
    # The story the last stop cut comes first, whatever this level's own.
    cut = ledger.pop("cut", None)
    ledger.pop("cut_in", None)
    if cut and name != cut:
        sys.exit("after the stop in %s, level %d brought %s first" % (cut, number, name))
    if kind == "newspaper":
        game.newspaper_after_level()
        if number == 1:
            game.tutorial_after_first_level()
            answered_steps[0] = len(re.findall(r"Tutorial: step \w+ shown", game.log))
    elif kind == "letter":
        game.wait_for("Shop: LetterStand")
        game.press_until(LETTER_ENVELOPE, "Shop: StartLetter", retry=4.0)
        game.wait_frames(120)
        game.press_until(LETTER_CLOSE, "Letter: FinishLetter", retry=4.0)
        game.wait_for("history: after " + name)
    elif kind == "phone":
        game.wait_for("StartPhone " + name)
        while "history: after " + name not in game.log and "history: skipped " + name not in game.log:
            game.check_running("the call " + name)
            if game.taken():
                game.click("400,300")
            game.wait_frames(90)
    elif kind == "mult" and re.match(r"Quest\d+Start$", name):
        quest = name[:-len("Start")]
        if next_stop() == ("film", quest):
            game.wait_for("demo: story movie " + name)
            stop_the_game("film", "during the film " + name, name)
        # The earlier quests' lines are in the log too: this one's film ends and its quest begins.
        modes = game.log.count("Shop: QuestMode")
        game.wait_for("history: to quest " + name)
        game.wait_for("Shop: QuestMode", modes + 1)
        play_quest(quest)
    else:
        game.wait_for("history: after " + name)
    ledger.setdefault("stories", []).append(name)
    save_ledger()


def play_level():
    """The next level from its start button to the shop's return, its customers served by "+"."""
    begun = game.log.count("ispy: level begins")
    over = game.log.count("ispy: level over")
    earned = game.log.count("Level earnings ")
    backs = game.log.count("shop: back from the level")
    game.wait_for("ispy: level started", begun + 1)
    game.press_until(shop_road.LEVEL_START, "ispy: level begins", begun + 1)
    level = game.log.rsplit("ISpy-level started: ", 1)[1].split("<", 1)[0].strip()
    game.feed("keys until ISpy-level ends")
    seats = game.money_spots(data)
    turn = 0
    while game.log.count("ispy: level over") <= over:
        game.check_running("the end of level " + level)
        if game.taken():
            game.click(seats[turn % len(seats)])
            turn += 1
        time.sleep(0.1)
        game.poll()
    game.feed("nokeys")
    game.wait_for("shop: back from the level", backs + 1)
    totals = re.findall(r"Level earnings (-?\d+)", game.log)[earned:]
    if len(totals) != 1:
        sys.exit("level %s ended with %d statistics totals in the log" % (level, len(totals)))
    # The level's own tutorial steps were answered by the level's clicks.
    answered_steps[0] = len(re.findall(r"Tutorial: step \w+ shown", game.log))
    ledger["levels"] += 1
    ledger["earned"].append(int(totals[0]))
    save_ledger()
    say("level %d (%s): earned %s, cash %d" % (ledger["levels"], level, totals[0], cash_now()))


def tutorial_buttons():
    """The button each step of the shop's tutorials waits for (None: a click anywhere goes on)."""
    steps = {}
    for info in ET.parse(os.path.join(data, "Tutorial_Shop.xml")).getroot().iter("tutorial_info"):
        buttons = [button.get("name") for button in info.iter("button")]
        steps[info.get("name")] = buttons[0] if buttons else None
    return steps


TUTORIAL_BUTTONS = tutorial_buttons()
BUTTON_POINTS = {"Design": shop_road.DESIGN, "Back": shop_road.BACK, "Play": shop_road.ESTATE_PLAY,
                 "Eye": shop_road.EYE}
answered_steps = [0]


def answer_tutorials():
    """The estate's tutorial steps shown since the last answer, each clicked as it asks: its button,
    or anywhere; a tutorial that led into the design row is left by its "Back"."""
    while True:
        steps = re.findall(r"Tutorial: step (\w+) shown", game.log)
        if len(steps) <= answered_steps[0]:
            break
        step = steps[answered_steps[0]]
        game.wait_frames(90)  # a step takes clicks only once it is in
        button = TUTORIAL_BUTTONS.get(step)
        game.wait_taken()
        if step == "TrainDesign2":
            # "Pick a variant in the panel": the furniture's slot in the design row, then its second style.
            game.click(shop_road.estate_slot(0))
            game.wait_taken()
            game.wait_frames(120)
            # A restyle pays on the second click: the first brings its price in.
            game.pay_for_style("%d,%d" % shop_road.variant_place(len(PURCHASES[0][1]), 1))
        else:
            game.click(BUTTON_POINTS.get(button, "400,300"))
        game.wait_taken()
        answered_steps[0] += 1
        ledger.setdefault("lessons", []).append(step)
        save_ledger()
        say("tutorial step %s answered by %s" % (step, button or "a click"))
        game.wait_frames(60)
        game.poll()
    if game.log.rfind("shop: Design in state") > game.log.rfind("shop: Back in state"):
        # A "Back" while the chosen style's buttons still leave only ends the choice: the design row
        # is left once its panel has slid out ("CrossDesignMode").
        game.press_until(shop_road.BACK, "Shop: CrossDesignMode", game.log.count("Shop: CrossDesignMode") + 1,
                         retry=4.0)


# Frames a click on a row slot is given to bring the style buttons in; a click the shop dropped (its
# panels still sliding) is made again well before the idle minute would take the shop to eye mode.
# A click the shop heard ("Shop: CrossBuyMode": the panels went out for the styles) is not made
# again, however long the screenshots take on a loaded machine: a second click would take the
# styles away as they come.
VARIANTS_FRAMES = 300


def buy(index, prices):
    """Purchase `index` bought in its first style from its row slot: the slot clicked until the
    style buttons show (a tutorial that comes first is answered), then the first style until it
    is paid for."""
    place = shop_road.variant_place(len(prices), 0)
    icon = shop.icon_picture(index, 0)[24][24][:3]
    while True:
        answer_tutorials()
        game.wait_taken()
        crosses = game.log.count("Shop: CrossBuyMode")
        game.click(shop_road.estate_slot(index % 4))
        game.wait_taken()
        clicked = game.frame()
        while game.log.count("Shop: CrossBuyMode") > crosses or game.frame() - clicked < VARIANTS_FRAMES:
            _path, picture = game.shot()
            if game.near(picture, place, icon, 40):
                if game.pay_for_style("%d,%d" % place):
                    return
                break  # the style was missed: the slot again
            if len(re.findall(r"Tutorial: step \w+ shown", game.log)) > answered_steps[0]:
                break
            game.wait_frames(30)


def buy_affordable():
    """Each row slot the cash allows, once, in its first style, as soon as the cash allows: the row
    shows four purchases; the last of them bought, the next four come with the next level."""
    row_start = ledger["bought"] - ledger["bought"] % 4
    while ledger["bought"] < min(row_start + 4, len(PURCHASES)):
        index = ledger["bought"]
        name, prices = PURCHASES[index]
        if cash_now() < prices[0]:
            return
        paid_before = game.log.count("Shop: paid ")
        buy(index, prices)
        game.wait_for("Shop: paid ", paid_before + 1)
        paid = int(re.findall(r"Shop: paid (\d+)", game.log)[-1])
        if paid != prices[0]:
            sys.exit("%s's first style was shown at %d and cost %d" % (name, prices[0], paid))
        ledger["bought"] += 1
        save_ledger()
        say("bought %s for %d, cash %d" % (name, paid, cash_now()))
        game.wait_frames(240)  # the piece appears and the row takes clicks again


def back_to_the_hall():
    """A story that ended in the garden (the third quest is played there) leaves the player over
    the garden, where the shop shows only its "Hall" button: he goes back to the hall, where the
    purchases are."""
    if game.log.rfind("shop: to the garden") <= game.log.rfind("shop: to the hall"):
        return
    halls = game.log.count("shop: to the hall")
    game.press_until(shop_road.GARDEN_TO_HALL, "shop: to the hall", halls + 1, retry=4.0)
    say("back in the hall from the garden")
    # The design lesson waited for the hall and its Design button (unless an earlier run showed it).
    shown = "Tutorial: step TrainDesign1 shown" in game.log or "TrainDesign1" in ledger.get("lessons", [])
    if not shown and ledger["levels"] > 3 and ledger["bought"] > 0:
        game.wait_for("Tutorial: step TrainDesign1 shown")
        say("the design lesson shows in the hall")
    game.wait_frames(60)


def end_game():
    """Every purchase bought and the story told: the butler's closing dialogue, clicked through; the
    eyes close and open on the celebration and the end-game panel comes in; its "Continue" starts
    the credits; a click ends them, and the estate's "Play" leads out of the hall to the next level."""
    game.wait_for("Dialogue started: EndGame")
    say("the closing dialogue shows")
    game.wait_frames(60)
    game.press_until("400,300", "Dialogue over: EndGame", retry=4.0)
    game.wait_for("Shop: InEndGamePanel")
    fill = shop.PANEL_FILL
    game.shoot_until(lambda picture: game.near(picture, (300, 250), fill, 6), "the end-game panel")
    say("the end-game panel is in")
    game.press_until(shop_road.END_GAME_CONTINUE, "shop: ContinueEndGame in state", retry=4.0)
    game.wait_for("credits: started")
    say("the credits started")
    game.wait_frames(180)
    game.press_until("400,300", "credits: closed", retry=4.0)
    game.wait_for("shop: back to the estate after the credits")
    say("the credits are over: back in the estate")
    nexts = game.log.count("shop: next level")
    game.press_until(shop_road.ESTATE_PLAY, "shop: next level", nexts + 1, retry=4.0)
    say("the estate's Play leads on after the credits")


game.menu_to_estate()
if phase > 1:
    game.wait_frames(180)
    say("continued with cash %d" % cash_now())
# A new player's welcome ends on the estate's "Play", as a restarted game goes on with it.
game.press_until(shop_road.ESTATE_PLAY, "shop: next level")
while True:
    play_level()
    story_after_level(ledger["levels"])
    back_to_the_hall()
    game.wait_frames(120)
    buy_affordable()
    if ledger["bought"] == len(PURCHASES) and story_told():
        end_game()
        ledger["finished"] = True
        break
    if ledger["bought"] == len(PURCHASES):
        say("every purchase bought; the end game waits for the rest of the story")
    # Each stop puts the story a level later.
    if ledger["levels"] >= len(STORIES) + len(STOPS) + 4:
        sys.exit("%d levels played and %d of %d purchases bought: the cash does not reach the end"
                 % (ledger["levels"], ledger["bought"], len(PURCHASES)))
    answer_tutorials()
    nexts = game.log.count("shop: next level")
    game.press_until(shop_road.ESTATE_PLAY, "shop: next level", nexts + 1, retry=6.0)
save_ledger()
say("ledger: " + json.dumps(ledger))
