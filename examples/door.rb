# door.rb - the door unlocks itself for a party member standing next to it
procedure checkPartyMembersNearDoor;
require 'fallout2'
DOOR_TILE = op_tile_num(20100)

import variable door_key;
export variable door_uses;
#define NEAR_DOOR(who)  (op_tile_distance(op_tile_num(who), 20100) < 2)
procedure start;
procedure use_p_proc;
procedure checkPartyMembersNearDoor
  if op_party_member_count(0) > 0 then
    return 1
  end
  return 0
end

procedure start begin
	door_uses := 0;
end

procedure use_p_proc begin
	if (op_obj_is_carrying_obj_pid(op_dude_obj, door_key) != 0) && (door_uses != nil) then begin
		op_display_msg(op_message_str(SCRIPT_DOOR,op_random(100, 102)));
		door_uses := door_uses + 1;
	end
	if !(op_obj_is_locked(self_obj)) || NEAR_DOOR(op_dude_obj) then begin
		op_obj_unlock(self_obj);
	end
// elevator_top_floor keeps its name: the prefix is glued to a letter
	elevator_top_floor := 3;
end
