-- The refusals of opening the books, the opening balances, the trade
-- period close and reopen and of taking bills into vouchers.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2118, '这是单位类别，请选择明细单位修改期初！', 'LANG_MSG_MESSAGE2118'),
    (1, 2162, '系统已经开账，不能再修改期初或开账！', 'LANG_MSG_MESSAGE2162'),
    (1, 2163, '系统还没有开账，不能回到期初！', 'LANG_MSG_MESSAGE2163'),
    (1, 2164, '仓库库存已经启用！', 'LANG_MSG_MESSAGE2164'),
    (1, 2165, '仓库库存还没有启用！', 'LANG_MSG_MESSAGE2165'),
    (1, 9208, '本月成本已经结转，不能再次结转。', 'LANG_MSG_MESSAGE9208'),
    (1, 9209, '本月成本还未结转，不能反结转。', 'LANG_MSG_MESSAGE9209'),
    (1, 6092, '请先选择单据类型！', 'LANG_MSG_MESSAGE6092'),
    (1, 8039, '请先标记要引入凭证的单据！', 'LANG_MSG_MESSAGE8039'),
    (1, 8040, '单据引入凭证完成！', 'LANG_MSG_MESSAGE8040'),
    (1, 8159, '单据已经生成凭证，不能删除！', 'LANG_MSG_MESSAGE8159'),
    (1, 9202, '上期结转生成的凭证已经审核，不能反结账。', 'LANG_MSG_MESSAGE9202'),
    (1, 9206, '上期结转生成的凭证已经作废，不能反结账。', 'LANG_MSG_MESSAGE9206'),
    (1, 9207, '上期结转生成的凭证已经出纳签字，不能反结账。', 'LANG_MSG_MESSAGE9207');
