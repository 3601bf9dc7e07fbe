INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate, ToSpell, StopFlag, UsedFlag)
VALUES ('benweibi', '人民币', 1, 'RMB', 0, 1);
