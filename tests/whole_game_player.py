# The player of tests/whole_game_by_mouse.sh: run by tests/game_test_lib.sh's drive_game after the
# lines that set `phase` ("first": a new player from "Click to start" to the restart; "rest": the
# saved game played on), `ledger_path`, `restart_after` and `last_level`. Every step answers what
# the log says and clicks what the screen shows; the ledger (levels' totals, quest rewards, prices
# paid) is kept in a JSON file across the restart.
import json
import xml.etree.ElementTree as ET

data = os.path.join(work, "gamedata")
shop = shop_road.load_tool(root, "make-shop-catalogue")
PRICE_MUL = 5
SALE_FACTOR = 5
LETTER_ENVELOPE, LETTER_CLOSE = "741,73", "400,448"
ledger = (json.load(open(ledger_path)) if os.path.exists(ledger_path)
          else {"levels": 0, "earned": [], "rewards": {}, "bought": 0, "expected_cash": 0})


def save_ledger():
    # Every payment of this run (purchases and restyles in the design row) as the log shows it.
    ledger.setdefault("spent", {})[phase] = sum(int(p) for p in re.findall(r"Shop: paid (\d+)", game.log))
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
    """The story after each level, by the number of levels played: (kind, name)."""
    text = open(os.path.join(data, "history.lua"), encoding="utf-8").read()
    return {int(level): (kind, name)
            for level, kind, name in re.findall(r'\[(\d+)\] = \{kind = "(\w+)", name = "(\w+)"\}', text)}


STORIES = stories()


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
BUTLER, DOG = (417, 304), (520, 232)


def at(quest, name):
    return QUEST_ITEMS[(quest, name)]


def play_quest(quest):
    """The quest's steps, clicked on its items where its file puts them."""
    game.wait_frames(60)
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
        game.quest_use(quests, "Coin", *DOG, "Quest1DogUseItem Coin")
    elif quest == "Quest2":
        game.wait_for("Velmer waits in the quest")
        game.quest_take(quest, "Scissors", *at(quest, "Scissors"))
        game.quest_use(quests, "Scissors", *at(quest, "RoseBush"), "Quest2ItemActivate RoseBush,Scissors")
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
        game.quest_click(*at(quest, "Drawer"))
        game.wait_for("Quest4ItemMouseDown Drawer")
        game.wait_frames(60)
        game.quest_take(quest, "Matches", *at(quest, "Matches"))
        game.quest_take(quest, "DogBone", *at(quest, "DogBone"))
        game.quest_use(quests, "Matches", *at(quest, "Logs"), "Quest4ItemActivate Logs,Matches")
        game.quest_use(quests, "DogBone", *DOG, "Quest4DogUseItem DogBone")
    else:
        sys.exit("no steps known for " + quest)
    game.wait_for("quest reward " + quest)
    reward = int(re.findall(r"quest reward %s (\d+)" % quest, game.log)[-1])
    ledger["rewards"][quest] = reward
    save_ledger()
    print("%s played: reward %d" % (quest, reward))


def story_after_level(number):
    """The story the estate tells after the level `number`, answered as a player would."""
    kind, name = STORIES.get(number, (None, None))
    if kind is None:
        return
    print("story after level %d: %s %s" % (number, kind, name))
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
        game.wait_for("Shop: QuestMode")
        play_quest(quest)
    else:
        game.wait_for("history: after " + name)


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
    print("level %d (%s): earned %s, cash %d" % (ledger["levels"], level, totals[0], cash_now()))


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
            game.click("%d,%d" % shop_road.variant_place(len(PURCHASES[0][1]), 1))
        else:
            game.click(BUTTON_POINTS.get(button, "400,300"))
        game.wait_taken()
        answered_steps[0] += 1
        print("tutorial step %s answered by %s" % (step, button or "a click"))
        game.wait_frames(60)
        game.poll()
    if game.log.rfind("shop: Design in state") > game.log.rfind("shop: Back in state"):
        game.press_until(shop_road.BACK, "shop: Back in state", game.log.count("shop: Back in state") + 1, retry=4.0)


def buy(index, prices):
    """Purchase `index` bought in its first style from its row slot: the slot clicked until the
    style buttons show (a tutorial that comes first is answered), then the first style."""
    place = shop_road.variant_place(len(prices), 0)
    icon = shop.icon_picture(index, 0)[24][24][:3]
    while True:
        answer_tutorials()
        game.wait_taken()
        game.click(shop_road.estate_slot(index % 4))
        game.wait_taken()
        for _ in range(20):
            _path, picture = game.shot()
            if game.near(picture, place, icon, 40):
                game.click("%d,%d" % place)
                game.wait_taken()
                return
            if len(re.findall(r"Tutorial: step \w+ shown", game.log)) > answered_steps[0]:
                break
            game.wait_frames(30)


def buy_affordable():
    """Each row slot the cash allows, once, in its first style: the row shows four purchases; the last
    of them bought, the next four come with the next level."""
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
        print("bought %s for %d, cash %d" % (name, paid, cash_now()))
        game.wait_frames(240)  # the piece appears and the row takes clicks again


game.menu_to_estate()
if phase == "rest":
    game.wait_frames(180)
    print("restarted with cash %d" % cash_now())
# A new player's welcome ends on the estate's "Play", as a restarted game goes on with it.
game.press_until(shop_road.ESTATE_PLAY, "shop: next level")
while True:
    play_level()
    story_after_level(ledger["levels"])
    if ledger["levels"] == last_level:
        print("the road ends after level %d" % last_level)
        break
    game.wait_frames(120)
    buy_affordable()
    if phase == "first" and ledger["levels"] == restart_after:
        print("restart after level %d" % ledger["levels"])
        break
    answer_tutorials()
    nexts = game.log.count("shop: next level")
    game.press_until(shop_road.ESTATE_PLAY, "shop: next level", nexts + 1, retry=6.0)
save_ledger()
print("ledger:", json.dumps(ledger))
