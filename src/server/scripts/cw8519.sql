-- Upgrade script "cw8519": brings an account set to the upgrade level this
-- server's programs expect. The procedures are the server's own code, so
-- the script only records the level in the system values Versionno,
-- DBVersion and versionnoDetail. A value lives in SysData or Xb_xtdata_cw:
-- the row that holds it is changed, and it is added to SysData only when
-- neither table has it. One statement per batch.
UPDATE SysData SET SubValue = 'cw8519' WHERE lower(SubName) = 'versionno'
GO
UPDATE Xb_xtdata_cw SET SubValue = 'cw8519' WHERE lower(SubName) = 'versionno'
GO
INSERT INTO SysData (SubName, SubValue) SELECT 'Versionno', 'cw8519'
WHERE NOT EXISTS (SELECT 1 FROM SysData WHERE lower(SubName) = 'versionno')
  AND NOT EXISTS (SELECT 1 FROM Xb_xtdata_cw WHERE lower(SubName) = 'versionno')
GO
UPDATE SysData SET SubValue = 'cw8519' WHERE lower(SubName) = 'dbversion'
GO
UPDATE Xb_xtdata_cw SET SubValue = 'cw8519' WHERE lower(SubName) = 'dbversion'
GO
INSERT INTO SysData (SubName, SubValue) SELECT 'DBVersion', 'cw8519'
WHERE NOT EXISTS (SELECT 1 FROM SysData WHERE lower(SubName) = 'dbversion')
  AND NOT EXISTS (SELECT 1 FROM Xb_xtdata_cw WHERE lower(SubName) = 'dbversion')
GO
UPDATE SysData SET SubValue = '20120212' WHERE lower(SubName) = 'versionnodetail'
GO
UPDATE Xb_xtdata_cw SET SubValue = '20120212' WHERE lower(SubName) = 'versionnodetail'
GO
INSERT INTO SysData (SubName, SubValue) SELECT 'versionnoDetail', '20120212'
WHERE NOT EXISTS (SELECT 1 FROM SysData WHERE lower(SubName) = 'versionnodetail')
  AND NOT EXISTS (SELECT 1 FROM Xb_xtdata_cw WHERE lower(SubName) = 'versionnodetail')
GO
