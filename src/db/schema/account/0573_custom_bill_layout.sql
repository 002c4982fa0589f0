-- The layout a custom bill type (Xb_billstyle from 1001) gets when it is
-- added ("Suc_Savext_dj_zdy" 'A'): the header of the bills of account rows
-- with the main account of its voucher pattern (22, shown, not picked: the
-- pattern fixes it), and a grid of items: the item's account id (hidden),
-- its code and name (picked from the type's items) and the amount.
INSERT INTO J_Dj_headmb (family, head_ord, dis_fsName, Required, DataType, BtnVisible)
    SELECT 'CUSTOM', head_ord, dis_fsName, Required, DataType, BtnVisible FROM J_Dj_headmb WHERE family = 'MONEY';
INSERT INTO J_Dj_headmb (family, head_ord, dis_fsName, Required, DataType, BtnVisible) VALUES ('CUSTOM', 22, '贷方科目', 0, 1, 0);

INSERT INTO J_Dj_colmb (family, SJ_dq, columnno, ZD_mc, dis_fsname, col_ord, Col_mc, visible, canset) VALUES
    ('CUSTOM', 0, 3, '科目ID', '', 1, 'acid', 0, 0),
    ('CUSTOM', 0, 4, '单位编号', '项目编号', 2, 'ItemCode', 1, 0),
    ('CUSTOM', 0, 5, '单位全名', '项目名称', 3, 'ItemName', 1, 0),
    ('CUSTOM', 0, 29, '金额', '', 4, 'total', 1, 0),
    ('CUSTOM', 0, 40, '备注', '', 5, 'Notes', 1, 1);
