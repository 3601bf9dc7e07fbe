-- The head store's counter room, which retail sales leave from, made as a
-- branch's is when the branch is created.
INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag, UsedFlag, ToSpell)
VALUES ('0_Shop', '零售柜台_总店', 1, 1, 'LSGT_ZD');
INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (0, '0_Shop');
