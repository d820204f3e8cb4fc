#pragma once
// Rich-text markup, as texts are written in text tables and layer files:
//
//   {color=#ff0000ff scale=1.2}red and larger{} plain again   a style run: attributes in the first
//                                                              braces, the text up to the next "{",
//                                                              closed by a second pair of braces
//   \{ and \}                                                  braces that open or close nothing
//   Hello, #global:name#!  ##                                  a game variable; "##" is "#"
//   %intro_title%  100%%                                       another text's source; "%%" is "%"
//
// Outside style runs, each of ",:;-.?!" becomes a run of its own marked "punctuation", so that
// wrapping never moves it to the next line away from the word before it.
#include <map>
#include <string>
#include <vector>

// The attribute string of the runs that hold one punctuation character.
extern const char* const punctuationAttributes;

// One piece of a line: text drawn in the line style changed by the attributes.
struct StyleRun
{
    std::string attributes;
    std::string text;
};

// Positions of the next style run at or after `from`: its attribute braces (open1, close1) and
// its closing braces (open2, close2). False when there is none; a run that is opened but not
// closed also logs "syntax error in "<line>"".
struct StyleRunBounds
{
    std::size_t open1 = 0, close1 = 0, open2 = 0, close2 = 0;
};
bool findStyleRun(const std::string& line, std::size_t from, StyleRunBounds& bounds);

// The line as runs, in order: plain text (split at punctuation) and style runs. A run that is not
// closed shows as plain text, braces included. Escaping backslashes are removed from the texts.
std::vector<StyleRun> parseStyleRuns(const std::string& line);

// Replaces "#name#" by the value of the game variable (values already in localVars win; the ones
// read are kept there) and "%id%" by the source of the text of that id; "##" and "%%" become "#"
// and "%". True when a variable was replaced or an inserted text itself shows variables.
bool substituteMarkers(std::string& text, std::map<std::string, std::string>& localVars);

// Without the blanks (space, tab, line feed, vertical tab, form feed, carriage return) at both
// ends.
std::string trimWhiteSpace(const std::string& text);
