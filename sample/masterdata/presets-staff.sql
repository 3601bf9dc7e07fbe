-- The built-in administrator. He has no password here: the account-set
-- creation stores the hash of the one the administrator types.
INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID, UserFlag, StopFlag, APassWord, Range,
                           ToSpell)
VALUES ('guanliyuan', '管理员', '', 0, 1, 0, '', 'master', 'GLY');
