/*
 * Supplies the butler's code with fixed text keys and four lookup tables of poses; there is no
 * logic and no changing state here. A queued action takes its animation from the pose group and
 * its messages from the message group, and a behaviour change carries one of the behaviour names
 * as its data. The compiler cannot check a key's text, so a misspelled one still builds and only
 * fails to match when the program runs. Being inline, each constant is one object however many
 * files include the header.
 */
#pragma once
// The names the butler's behaviours and idle choice use: his poses (base names; the files add a
// direction digit), his sounds, the messages his queued actions carry, the script functions they
// call and the texts they say. One place, so that the demo data can be checked against them.
#include <array>

namespace ButlerNames {

// --- Poses -----------------------------------------------------------------------------------------
inline constexpr const char* kNeytral = "Neytral";
inline constexpr const char* kToPiano = "ToPiano";
inline constexpr const char* kPiano = "Piano";
inline constexpr const char* kDrumsOne = "DrumsOne";
inline constexpr const char* kDrumsTwo = "DrumsTwo";
// The spelling is part of the key, here and in the other names ending in Tree: turned into Three,
// it would no longer match data that uses this text.
inline constexpr const char* kDrumsTree = "DrumsTree";
inline constexpr const char* kToKreslo = "ToKreslo";
inline constexpr const char* kKreslo = "Kreslo";
inline constexpr const char* kCallDog = "CallDog";
inline constexpr const char* kTakePalka = "TakePalka";
inline constexpr const char* kPlayPalkaOne = "PlayPalkaOne";
inline constexpr const char* kPlayPalkaTwo = "PlayPalkaTwo";
inline constexpr const char* kDropPalka = "DropPalka";
// A base name that already ends in a digit, and not kNeytral with a direction. With the digit 1
// added straight after it, kNeytral also spells "Neytral1", while this pose spells "Neytral11", so
// cutting off a last digit does not reliably give the base name.
inline constexpr const char* kNeytral1 = "Neytral1";
inline constexpr const char* kFeedDog = "FeedDog";
inline constexpr const char* kToSitting = "ToSitting";
inline constexpr const char* kSittingOne = "SittingOne";
inline constexpr const char* kSittingTwo = "SittingTwo";
inline constexpr const char* kGladitDog = "GladitDog";
inline constexpr const char* kToShowButterfly = "ToShowButterfly";
inline constexpr const char* kShowButterfly = "ShowButterfly";
inline constexpr const char* kToPhone = "ToPhone";
inline constexpr const char* kPhoneTalkOne = "PhoneTalkOne";
inline constexpr const char* kPhoneTalkTwo = "PhoneTalkTwo";
inline constexpr const char* kPhoneTalkTree = "PhoneTalkTree";
inline constexpr const char* kToWatchPlayer = "ToWatchPlayer";
inline constexpr const char* kWatchToHandUp = "WatchToHandUp";
inline constexpr const char* kHandUp = "HandUp";
inline constexpr const char* kKivaetPlayer = "KivaetPlayer";
inline constexpr const char* kToNeytralOne = "ToNeytralOne";
inline constexpr const char* kNeytralOne = "NeytralOne";
inline constexpr const char* kToNeytralTwo = "ToNeytralTwo";
inline constexpr const char* kNeytralTwo = "NeytralTwo";
inline constexpr const char* kHlopaet = "Hlopaet";
inline constexpr const char* kBroom = "Broom";
inline constexpr const char* kStayWithBroom = "StayWithBroom";
inline constexpr const char* kStayWithZont = "StayWithZont";
inline constexpr const char* kWatchWithZont = "WatchWithZont";
inline constexpr const char* kToZont = "ToZont";
inline constexpr const char* kTakeBroom = "TakeBroom";
// Not an entry of kPoses below, so a loop over that table does not meet this name.
inline constexpr const char* kBook = "Book";
inline constexpr const char* kTalkOne = "TalkOne";
inline constexpr const char* kTalkTwo = "TalkTwo";
inline constexpr const char* kTalkTree = "TalkTree";

// The three phone-talk poses, by index.
inline constexpr std::array<const char*, 3> kPhoneTalks = {kPhoneTalkOne, kPhoneTalkTwo, kPhoneTalkTree};
// Indexes run from 0 to 2 while the beat numbers of the drum samples run from 1 to 3, so pairing
// the two takes an offset of one. The size is written out: a fourth name does not compile until it
// is raised, and with a name too few the last entry would be a null pointer.
inline constexpr std::array<const char*, 3> kDrumBeats = {kDrumsOne, kDrumsTwo, kDrumsTree};
// A new gesture has to go into kPoses as well, which repeats these three names rather than
// building on this table.
inline constexpr std::array<const char*, 3> kTalkGestures = {kTalkOne, kTalkTwo, kTalkTree};

// Every pose a behaviour or the idle choice queues or picks by its base name.
inline constexpr std::array<const char*, 43> kPoses = {
    kNeytral,       kToPiano,     kPiano,         kDrumsOne,     kDrumsTwo,       kDrumsTree,      kToKreslo,
    kKreslo,        kCallDog,     kTakePalka,     kPlayPalkaOne, kPlayPalkaTwo,   kDropPalka,      kNeytral1,
    kFeedDog,       kToSitting,   kSittingOne,    kSittingTwo,   kGladitDog,      kToShowButterfly, kShowButterfly,
    kToPhone,       kPhoneTalkOne, kPhoneTalkTwo, kPhoneTalkTree, kToWatchPlayer, kWatchToHandUp,  kHandUp,
    kKivaetPlayer,  kToNeytralOne, kNeytralOne,   kToNeytralTwo, kNeytralTwo,     kHlopaet,        kBroom,
    kStayWithBroom, kStayWithZont, kWatchWithZont, kToZont,      kTakeBroom,      kTalkOne,        kTalkTwo,
    kTalkTree};

// --- Sounds ------------------------------------------------------------------------------------------
// The piano loop and the drum beats: "Drums" + beat number (1 to 3).
inline constexpr const char* kPianoSample = "LP_Piano";
// Only the stem of a sample name; with beat 2 it becomes "Drums2".
inline constexpr const char* kDrumsSample = "Drums";

// --- Dreams --------------------------------------------------------------------------------------------
inline constexpr const char* kPianoDream = "PianoDream";
inline constexpr const char* kKresloDream = "KresloDream";
// No pose is called "PlayDog", so dream names cannot be built by adding "Dream" to a pose, though
// that would work for Piano and Kreslo.
inline constexpr const char* kPlayDogDream = "PlayDogDream";
inline constexpr const char* kFeedDogDream = "FeedDogDream";
inline constexpr const char* kButterflyDream = "ButterflyDream";
inline constexpr const char* kPhoneDream = "PhoneDream";

// --- Messages on queued actions ------------------------------------------------------------------------
inline constexpr const char* kSetBehaviour = "SetBehaviour";
inline constexpr const char* kTalkPhrase = "TalkPhrase";
inline constexpr const char* kTalkText = "TalkText";
inline constexpr const char* kLightOnWindow = "LightOnWindow";
inline constexpr const char* kLightOffWindow = "LightOffWindow";
inline constexpr const char* kStartSoundPiano = "StartSoundPiano";
inline constexpr const char* kEndPianoPlay = "EndPianoPlay";
inline constexpr const char* kGetDrums = "GetDrums";
inline constexpr const char* kSitDrums = "SitDrums";
inline constexpr const char* kStartSoundDrums = "StartSoundDrums";
inline constexpr const char* kStandDrums = "StandDrums";
inline constexpr const char* kGetChair = "GetChair";
inline constexpr const char* kSitChair = "SitChair";
inline constexpr const char* kStandChair = "StandChair";
// Shares its text with the pose kCallDog but not its role: one names an animation, the other a
// message, so either can change alone. Compare such keys by content, since == on two of these
// pointers compares addresses.
inline constexpr const char* kCallDogMessage = "CallDog";
inline constexpr const char* kDropPalkaMessage = "DropPalka";
inline constexpr const char* kStartFeedDog = "StartFeedDog";
// Begins with the whole of kStartFeedDog, so only a comparison of the full text tells the two
// apart, not one of a prefix.
inline constexpr const char* kStartFeedDogSound = "StartFeedDogSound";
inline constexpr const char* kFeedDogMessage = "FeedDog";
inline constexpr const char* kTalkWithDog = "TalkWithDog";
inline constexpr const char* kToDogClearAction = "ToDogClearAction";
inline constexpr const char* kCallButterfly = "CallButterfly";
inline constexpr const char* kScareButterfly = "ScareButterfly";
inline constexpr const char* kStartHelloPlayer = "StartHelloPlayer";
inline constexpr const char* kStartTakePhone = "StartTakePhone";
inline constexpr const char* kStartDropPhone = "StartDropPhone";
inline constexpr const char* kStartPhoneCall = "StartPhoneCall";
inline constexpr const char* kStartDialog = "StartDialog";
inline constexpr const char* kContinueTalkPhone = "ContinueTalkPhone";
inline constexpr const char* kAddTutorialAnim = "AddTutorialAnim";
inline constexpr const char* kDropSimpleObject = "DropSimpleObject";
inline constexpr const char* kDropObject = "DropObject";
inline constexpr const char* kChangeDropPos = "ChangeDropPos";

// --- Behaviour names (the "SetBehaviour" data) --------------------------------------------------------
inline constexpr const char* kRandomWalking = "RandomWalking";
inline constexpr const char* kRockingChair = "RockingChair";
inline constexpr const char* kPlayWithDog = "PlayWithDog";
// Word order matters: "DogFeed" is the behaviour, "FeedDog" both a pose and a message.
inline constexpr const char* kDogFeed = "DogFeed";
inline constexpr const char* kWalkTalkPhone = "WalkTalkPhone";
inline constexpr const char* kTalkPhone = "TalkPhone";
inline constexpr const char* kPhoneDialog = "PhoneDialog";
// An ordinary four-letter text, neither null nor empty, so a test for a missing name does not
// catch it.
inline constexpr const char* kNone = "None";

// --- Phrase packs and texts -----------------------------------------------------------------------------
inline constexpr const char* kPlayPalkaFirst = "PlayPalkaFirst";
// First and Second mark phrase packs, One and Two the poses of the same stem.
inline constexpr const char* kPlayPalkaSecond = "PlayPalkaSecond";
inline constexpr const char* kCatchPalka = "CatchPalka";
inline constexpr const char* kOnWayToPhone = "OnWayToPhone";
inline constexpr const char* kEmptyText = "Empty";

// --- Script functions and game-state names --------------------------------------------------------------
inline constexpr const char* kAfterAction = "LP_AfterAction";
inline constexpr const char* kHouse = "House";
inline constexpr const char* kKresloState = "KresloState";
inline constexpr const char* kFirstQuest = "FirstQuest";
inline constexpr const char* kCollector1After = "Collector1After";
// The text begins with a digit, which a C++ identifier cannot do, so the constant's name leaves it
// out.
inline constexpr const char* kQuestPoint = "1QuestPoint";
inline constexpr const char* kTomDog = "Tom_Dog";
inline constexpr const char* kVelmerDog = "Velmer_Dog";
inline constexpr const char* kRandomPoint = "RandomPoint";
inline constexpr const char* kZont = "Zont";

} // namespace ButlerNames
