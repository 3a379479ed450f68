// Starting a flight, as the loading screen does once it has finished: the aircraft's sound
// banks into their slots, its model registered, and the flight scene as the new input focus.
#pragma once

struct CFlightStartRec;

// The sound bank of a slot 1..12 for an aircraft kind; null for a slot the kind leaves empty.
const char* FlightSoundBank(int planeType, int slot);

// rec: made with new (null: the flight's defaults), taken on every path: the flight scene owns it
// once made, and a start that fails deletes it. Returns the scene's sequence number, or -1 when
// the scene could not be made or registered; nothing is loaded when the object table is full.
int StartFlight(CFlightStartRec* rec);

// Registers the player's aircraft (920) and the flight scene (952) with the object factory.
void RegisterFlightSceneObjects();
