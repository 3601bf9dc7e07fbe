INSERT INTO EnterpriseShop (EnterpriseID, ParentID, JoinFlag, FullName, EasyName, SRoomList, DeleteFlag)
VALUES (0, 0, 0, '总店', '总店', '', 0);
