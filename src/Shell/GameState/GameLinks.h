#pragma once
// What the game state needs of subsystems that arrive later. Each registers its object with the game
// state when it exists; until then nothing is registered and the game state goes on without it.
class PlayerInfo;

// The estate's current hall.
class IHallLink
{
public:
    virtual ~IHallLink() = default;
    // A new game for the active player: the hall forgets its sounds, shop, dialogues and state.
    virtual void ResetForNewGame() = 0;
    // Before saving: the hall writes its purchase states into the active player's progress.
    virtual void SaveHall() = 0;
    // After a change of the active player: the hall shows that player's purchases, and its next
    // save writes them back to that player.
    virtual void LoadHall() = 0;
};

// The per-player statistics tables written for play testing.
class IStatisticsLink
{
public:
    virtual ~IStatisticsLink() = default;
    // Builds the player's tables from their definitions and reads what their files already hold.
    virtual void LoadStatDefinitions(PlayerInfo& player) = 0;
    // Writes the player's tables.
    virtual void SaveStats(const PlayerInfo& player) = 0;
};
