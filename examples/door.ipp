{ door.ipp - a locked door that opens for a player carrying its key }
program door;
Var
  door_state: integer;
	key_pid: integer;

function use_p_proc;
function unlock_door;
Var
  tries: integer;
begin
  GVAR[GVAR_DOOR_STATE]:=1;
  MVAR[MVAR_DOOR_USES]:=2;
  LVAR[0]:=tries;
  SVAR[1]:=0;
  if (tries >= 3) and (tries <> 5) then tries := 0;
  if tries <= 1 then display_msg('The door is locked.');
  if tries == 2 then display_msg('Almost...');
  SetExportedVar('door_state', 1);
  tries := GetExportedvariable('door_tries');
  JHdr(5);
end;

function use_p_proc;
begin
// this function runs when the player uses the door
	if global_var(GVAR_DOOR_STATE) = 0 then begin
		unlock_door;
	end;
	DebugPrint('GVAR_DOOR_STATE checked');
end;

begin
end.
